#pragma once

#include "Parameters.h"

#include <QWidget>

#include <array>

class QListWidget;

namespace gw {

class TFormAsk;

// The six finance lists side by side, each with "新增", "修改" and "删除".
class ParameterPage : public QWidget {
    Q_OBJECT
public:
    explicit ParameterPage(QWidget* parent = nullptr);

    // Expense and income kinds are loaded together, as one list of kinds.
    void LoadParameterList(int type);
    void LoadAll();
    void AddParameterExecute(int type);
    void EditParameterExecute(int type);
    void DeleteParameterExecute(int type);

    QListWidget* listBox(int type) const { return lists[type]; }
    TFormAsk* askForm() const { return ask; }

private:
    void fill(int type);

    std::array<QListWidget*, ParameterTypes> lists{};
    TFormAsk* ask;
};

} // namespace gw
