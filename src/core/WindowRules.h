#pragma once

class QDialog;
class QLabel;
class QPushButton;
class QShowEvent;
class QString;

namespace gw {

// Rules every window keeps when it is shown, takes Enter or shows data.

// A window that fills itself when shown does so when it is opened, not when
// the operator brings it back from minimized: the window system's show
// (spontaneous) must leave what was typed and chosen as it was.
bool IsRestoredShow(const QShowEvent* event);

// Enter presses the dialog's default button, and a dialog without one makes
// the first auto-default button after the focus its default: a side button
// such as "保存客户" or "房间删除" then takes Enter. Call after the buttons are
// made: no push button of `dialog` is auto-default, and `main` (when given)
// is the only default one.
void SetEnterButton(QDialog* dialog, QPushButton* main);

// Data shown in a label is plain text, never markup: a name such as
// "<b>工行</b>" shows with its brackets.
void SetPlainText(QLabel* label, const QString& text);

} // namespace gw
