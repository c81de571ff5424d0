// The fixed texts of the error reporter, by code.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvo::core {

struct ErrorMessage {
  std::string_view text;
  bool withSuffix;
  // What KelvoErrorText gives: the same message in English, for programs.
  std::string_view english;
};

// Asks the user to pass the text above on to the application's author.
inline constexpr std::string_view kErrorSuffix =
    "\n(上記をアプリケーションの作者に正確にお伝えください)";

inline constexpr std::string_view kErrorCaption = "Kelvo Error";

// Codes -1 to -8, in that order.
inline constexpr std::array<ErrorMessage, 8> kKnownErrors = {{
    {"ﾘｿｰｽが見つかりません", true, "resource not found"},
    {"登録パターンが多すぎます", true, "too many registered patterns"},
    {"メモリ不足です", false, "out of memory"},
    {"ファイルのオープンに失敗しました", false, "cannot open the file"},
    {"ROPがCreateRopされていません", true, "the ROP table was not made with CreateRop"},
    {"ハンドルが無効です", true, "invalid handle"},
    {"DARが未知のバージョンです。新しいKelvoを入手してください", true,
     "the DAR archive is of an unknown version"},
    {"KelvoInitされていないKELVO構造体が渡されました", true,
     "the KELVO was not initialised with KelvoInit"},
}};

inline constexpr ErrorMessage kOtherError = {"error", true, "error"};

// The message for a negative code.
constexpr ErrorMessage ErrorMessageFor(std::int32_t code) {
  if (code >= -static_cast<std::int32_t>(kKnownErrors.size()) && code <= -1) {
    return kKnownErrors[static_cast<std::size_t>(-code - 1)];
  }
  return kOtherError;
}

}  // namespace kelvo::core
