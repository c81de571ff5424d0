// The form's font: the classic Japanese proportional Gothic where it is
// installed, otherwise another installed Japanese proportional Gothic, at a
// pixel size of 12.
#pragma once

#include <QFont>

namespace tintora::qt {

QFont FormFont();

}  // namespace tintora::qt
