#pragma once

#include "DatabaseTarget.h"

#include <memory>

namespace gw::test {

class ScratchServerDatabase;
class TestProgram;

// On PostgreSQL the program's connection moves to a new database of our
// schema made with a language's own letter rules (LC_CTYPE "C.UTF-8": Lower()
// of a plain text folds "É" to "é" and "Ａ" to "ａ"), as an operator's server
// may well have it; the test programs' own databases are made with the "C"
// rules, which would hide any difference. Back to the test program's database
// when the object goes. On SQLite nothing changes: it has one set of rules.
class LetterRulesDatabase {
public:
    explicit LetterRulesDatabase(const TestProgram& program);
    ~LetterRulesDatabase();
    LetterRulesDatabase(const LetterRulesDatabase&) = delete;
    LetterRulesDatabase& operator=(const LetterRulesDatabase&) = delete;

private:
    DatabaseTarget previous;
    std::unique_ptr<ScratchServerDatabase> server;
};

} // namespace gw::test
