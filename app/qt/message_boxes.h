// Message boxes: modal Qt boxes, or, when no one is there to click (the
// screenshot mode), their text on standard error.
#pragma once

#include <cstdint>
#include <string_view>

#include "kelvo/kelvo_host.h"
#include "kelvo/platform/ui_sinks.h"

class QWidget;

namespace tintora::qt {

enum class BoxMode { Modal, StandardError };

// Style: buttons in the low four bits (0 OK, 1 OK and Cancel), the icon in
// the next four (0x10 error, 0x20 question, 0x30 warning, 0x40 information).
inline constexpr std::uint32_t kOkCancel = 0x01;
inline constexpr std::uint32_t kInformationIcon = 0x40;
// The answer: 1 OK, 2 Cancel. On standard error the answer is OK.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;

int ShowBox(QWidget* parent, BoxMode mode, std::string_view text, std::string_view caption,
            std::uint32_t style);

// While it lives, the library's error reports show as modal boxes over the parent.
class LibraryErrorBoxes {
 public:
  explicit LibraryErrorBoxes(QWidget* parent);
  ~LibraryErrorBoxes();
  LibraryErrorBoxes(const LibraryErrorBoxes&) = delete;
  LibraryErrorBoxes& operator=(const LibraryErrorBoxes&) = delete;

 private:
  KELVOMESSAGEBOXSINK previous_;
};

}  // namespace tintora::qt
