#pragma once

class QApplication;

namespace gw {

// The program's 12 px font: 宋体 where it exists, else a CJK font of the system.
void applyProgramFont(QApplication& app);

} // namespace gw
