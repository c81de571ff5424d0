// What every command says when a file lets it down: a missing input, an
// input it cannot read, a file that is not what it should be, an output it
// cannot write. One line in plain English with the system's reason, exit 1,
// and no output file.
#include <filesystem>
#include <map>

#include "cli/case_name.h"
#include "cli/cli_test.h"
#include "cli/image_bytes.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {
namespace {

// The library's own words for a file it could not open, read or write.
constexpr const char* kLibraryFileMessage = " (library: ファイルのオープンに失敗しました)";

// Arguments and messages name the files of the test in braces: {PAL} a
// palette, {DAR} an archive, {PNG} an indexed image, {JUNK} five bytes of
// no format, {FOLDER} a folder, {MISSING} no file, {NODIR} a path in a
// folder that does not exist, {OUT} where a command may write.
struct FileCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // without "kelvo: " and the newline
  friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture prepares one file of each kind for every case, so a case differs from the others
// just in its arguments and message.
class CliFileMessages : public CliTest, public ::testing::WithParamInterface<FileCase> {
 protected:
  CliFileMessages() {
    const Palette palette = SamplePalette();
    const std::string archive = PathOf("sprites.dar");
    // The entry below holds a bare pointer to these pixels, so they must live until the archive
    // has been written.
    const std::vector<std::uint8_t> pixels = {1, 2, 3, 4};
    const PATDARENTRY entry{pixels.data(), 2, 2, 2, -1, 0, 0, 2, "dot"};
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor, so
    // a failed write is recorded here and the test goes on.
    EXPECT_EQ(PatWriteDARFile(archive.c_str(), palette.data(), &entry, 1), 1);
    // The folder must really exist, otherwise the system would answer "No such file or directory"
    // instead of "Is a directory".
    std::filesystem::create_directory(PathOf("folder"));
    // The keys carry their braces, so Expand can search for them directly. {MISSING}, {NODIR} and
    // {OUT} are paths with nothing behind them.
    files_ = {
        {"{PAL}", Write("colours.pal", RawBytes(palette))},
        {"{DAR}", archive},
        {"{PNG}", Write("hero.png", IndexedPngBytes({2, 1, {1, 2}}, palette, 256))},
        {"{JUNK}", Write("junk.dar", Bytes{'h', 'e', 'l', 'l', 'o'})},
        {"{FOLDER}", PathOf("folder")},
        {"{MISSING}", PathOf("missing.dar")},
        {"{NODIR}", PathOf("no/such/out.dar")},
        {"{OUT}", PathOf("out.png")},
    };
  }

  // Replaces names anywhere in the text, so "{PAL}/out" and "{NODIR}.bmp" work as well as whole
  // arguments. The search starts from the beginning after each replacement, so it ends only as
  // long as no path contains the name it stands for.
  std::string Expand(std::string text) const {
    for (const auto& [name, path] : files_) {
      for (std::size_t at; (at = text.find(name)) != std::string::npos;)
        text.replace(at, name.size(), path);
    }
    return text;
  }

  std::map<std::string, std::string> files_;
};

// Error output is compared in full, so a second line or an added usage text fails the case.
// Arguments and message go through the same Expand, which keeps the paths in both alike.
TEST_P(CliFileMessages, OneLineWithTheReasonAndExit1) {
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) args.push_back(Expand(arg));
  const CliResult result = Run(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelvo: " + Expand(GetParam().message) + "\n");
  EXPECT_FALSE(std::filesystem::exists(PathOf("out.png")));
  // The parent folder is checked rather than the file, so a command that creates missing folders
  // on its way to a failed write is caught too.
  EXPECT_FALSE(std::filesystem::exists(PathOf("no")));
}

// These are std::string objects so that a case can join them to a literal with +, which two plain
// literals would not allow. The wording is that of the system's error text.
const std::string kNoFile = ": No such file or directory";
const std::string kFolder = ": Is a directory";

// The two output cases expect the system's reason first and then the library's message. The junk
// file matches no signature, so its size decides, and 5 bytes is not the 1024 of a raw palette.
INSTANTIATE_TEST_SUITE_P(
    Rop, CliFileMessages,
    ::testing::Values(
        FileCase{"PaletteMissing",
                 {"rop", "{MISSING}", "--gray", "-o", "{OUT}"},
                 "cannot read '{MISSING}'" + kNoFile},
        FileCase{"PaletteIsAFolder",
                 {"rop", "{FOLDER}", "--gray", "-o", "{OUT}"},
                 "cannot read '{FOLDER}'" + kFolder},
        FileCase{"PaletteOfNoFormat",
                 {"rop", "{JUNK}", "--gray", "-o", "{OUT}"},
                 "'{JUNK}' is not a DAR archive, 8-bit BMP, indexed PNG or 1024-byte palette "
                 "(no known signature, and 5 bytes rather than 1024)"},
        FileCase{"OutputInAMissingFolder",
                 {"rop", "{PAL}", "--gray", "-o", "{NODIR}"},
                 "cannot write '{NODIR}'" + kNoFile + kLibraryFileMessage},
        FileCase{"OutputIsAFolder",
                 {"rop", "{PAL}", "--gray", "-o", "{FOLDER}"},
                 "cannot write '{FOLDER}'" + kFolder + kLibraryFileMessage}),
    CaseName());

// The output case here expects the system's reason alone, without the library's message that rop,
// dar pack and derive add to theirs.
INSTANTIATE_TEST_SUITE_P(Tbl, CliFileMessages,
                         ::testing::Values(FileCase{"ColoursMissing",
                                                    {"tbl", "{PAL}", "--match", "{MISSING}", "-o",
                                                     "{OUT}"},
                                                    "cannot read '{MISSING}'" + kNoFile},
                                           FileCase{"PaletteIsAFolder",
                                                    {"tbl", "{FOLDER}", "--gray", "-o", "{OUT}"},
                                                    "cannot read '{FOLDER}'" + kFolder},
                                           FileCase{"OutputInAMissingFolder",
                                                    {"tbl", "{PAL}", "--gray", "-o", "{NODIR}"},
                                                    "cannot write '{NODIR}'" + kNoFile}),
                         CaseName());

// The junk file and the palette fail at different steps: 5 bytes cannot hold the 8-byte header,
// while the palette is long enough and fails on its first bytes. For pack the output comes before
// the images, so {OUT} there is the archive to be written. ExtractIntoAFile asks for a folder
// beneath an ordinary file, which the system refuses with "Not a directory".
INSTANTIATE_TEST_SUITE_P(
    Dar, CliFileMessages,
    ::testing::Values(
        FileCase{"ListMissing", {"dar", "list", "{MISSING}"}, "cannot read '{MISSING}'" + kNoFile},
        FileCase{"ListFolder", {"dar", "list", "{FOLDER}"}, "cannot read '{FOLDER}'" + kFolder},
        FileCase{"ListNoArchive",
                 {"dar", "list", "{JUNK}"},
                 "'{JUNK}' is not a DAR archive (5 bytes, shorter than its 8-byte header)"},
        FileCase{"ListPalette",
                 {"dar", "list", "{PAL}"},
                 "'{PAL}' is not a DAR archive (it does not begin with \"DAR:8\")"},
        FileCase{"PackImageMissing",
                 {"dar", "pack", "{OUT}", "{MISSING}"},
                 "cannot read '{MISSING}'" + kNoFile},
        FileCase{"PackImageIsAFolder",
                 {"dar", "pack", "{OUT}", "{FOLDER}"},
                 "cannot read '{FOLDER}'" + kFolder},
        FileCase{"PackImageOfNoFormat",
                 {"dar", "pack", "{OUT}", "{JUNK}"},
                 "'{JUNK}' is not an indexed PNG or 8-bit BMP (no PNG or BMP signature)"},
        FileCase{"PackPaletteMissing",
                 {"dar", "pack", "{OUT}", "--palette", "{MISSING}", "{PNG}"},
                 "cannot read '{MISSING}'" + kNoFile},
        FileCase{"PackOutputInAMissingFolder",
                 {"dar", "pack", "{NODIR}", "{PNG}"},
                 "cannot write '{NODIR}'" + kNoFile + kLibraryFileMessage},
        FileCase{"PackOutputIsAFolder",
                 {"dar", "pack", "{FOLDER}", "{PNG}"},
                 "cannot write '{FOLDER}'" + kFolder + kLibraryFileMessage},
        FileCase{"ExtractMissing",
                 {"dar", "extract", "{MISSING}", "{OUT}"},
                 "cannot read '{MISSING}'" + kNoFile},
        FileCase{"ExtractNoArchive",
                 {"dar", "extract", "{JUNK}", "{OUT}"},
                 "'{JUNK}' is not a DAR archive (5 bytes, shorter than its 8-byte header)"},
        FileCase{"ExtractIntoAFile",
                 {"dar", "extract", "{DAR}", "{PAL}/out"},
                 "cannot make the folder '{PAL}/out': Not a directory"}),
    CaseName());

// Each case has a single bad file and otherwise good arguments, so the message can be traced to
// that file. The folder given as the table must be reported by its own path, not by that of the
// archive.
INSTANTIATE_TEST_SUITE_P(
    Derive, CliFileMessages,
    ::testing::Values(
        FileCase{"ArchiveMissing",
                 {"derive", "{MISSING}", "--pattern", "0", "-o", "{OUT}"},
                 "cannot read '{MISSING}'" + kNoFile},
        FileCase{"ArchiveOfNoFormat",
                 {"derive", "{JUNK}", "--pattern", "0", "-o", "{OUT}"},
                 "'{JUNK}' is not a DAR archive (5 bytes, shorter than its 8-byte header)"},
        FileCase{"TblIsAFolder",
                 {"derive", "{DAR}", "--pattern", "0", "--tbl", "{FOLDER}", "-o", "{OUT}"},
                 "cannot read '{FOLDER}'" + kFolder},
        FileCase{"OutputInAMissingFolder",
                 {"derive", "{DAR}", "--pattern", "0", "-o", "{NODIR}"},
                 "cannot write '{NODIR}'" + kNoFile + kLibraryFileMessage}),
    CaseName());

// The output gets ".bmp" appended because draw accepts just .bmp and .png names. With the plain
// {NODIR}, which ends in .dar, it would stop with a usage error and status 2 before trying to
// write.
INSTANTIATE_TEST_SUITE_P(
    Draw, CliFileMessages,
    ::testing::Values(
        FileCase{"ArchiveIsAFolder",
                 {"draw", "{FOLDER}", "--pattern", "0", "--size", "4,4", "-o", "{OUT}"},
                 "cannot read '{FOLDER}'" + kFolder},
        FileCase{"ArchiveOfNoFormat",
                 {"draw", "{PAL}", "--pattern", "0", "--size", "4,4", "-o", "{OUT}"},
                 "'{PAL}' is not a DAR archive (it does not begin with \"DAR:8\")"},
        FileCase{"OutputInAMissingFolder",
                 {"draw", "{DAR}", "--pattern", "0", "--size", "4,4", "-o", "{NODIR}.bmp"},
                 "cannot write '{NODIR}.bmp'" + kNoFile}),
    CaseName());

// As with draw, the output name gets an image extension and the expected message ends with the
// system's reason, without the library's.
INSTANTIATE_TEST_SUITE_P(Text, CliFileMessages,
                         ::testing::Values(FileCase{"PaletteMissing",
                                                    {"text", "--font", "IPAGothic", "--size", "12",
                                                     "--palette", "{MISSING}", "A", "-o", "{OUT}"},
                                                    "cannot read '{MISSING}'" + kNoFile},
                                           FileCase{"OutputInAMissingFolder",
                                                    {"text", "--font", "IPAGothic", "--size", "12",
                                                     "A", "-o", "{NODIR}.png"},
                                                    "cannot write '{NODIR}.png'" + kNoFile}),
                         CaseName());

// Uses the base fixture directly, since it needs one file of its own and none of the prepared
// ones.
TEST_F(CliTest, AnArchiveOfANewerVersionIsNamedSo) {
  Bytes image = DarBytes(SamplePalette());
  // Byte 5 follows the five characters "DAR:8" and holds the version. The signature stays intact,
  // so the file is still taken for an archive, and 2 is the first version above the supported 0
  // and 1.
  image[5] = 2;
  const std::string archive = Write("new.dar", image);
  const CliResult result = Run({"dar", "list", archive});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelvo: '" + archive +
                            "' is a DAR archive of version 2, newer than the versions 0 and 1 "
                            "this kelvo reads\n");
}

}  // namespace
}  // namespace kelvo::testing
