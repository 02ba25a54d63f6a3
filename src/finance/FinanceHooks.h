#pragma once

#include "Clock.h"

#include <QDate>

#include <functional>

namespace gw {

// What the finance entry windows need from the finance window: the finance
// date they start from, and the reload of every finance page after a save.
// The finance window sets both once when it creates them; until then a window
// starts from today and reloads nothing.
struct FinanceHooks {
    std::function<QDate()> financeDate = [] { return Clock::today(); };
    std::function<void()> refreshFinance = [] {};
};

} // namespace gw
