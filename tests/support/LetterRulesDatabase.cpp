/*
 * On PostgreSQL, the constructor remembers the program's current target, then creates and opens a
 * scratch server database with the given encoding and collation options. The destructor reopens
 * the remembered target before the scratch database is dropped.
 */
#include "LetterRulesDatabase.h"

#include "Database.h"
#include "DatabaseCreator.h"
#include "ScratchServerDatabase.h"
#include "TestProgram.h"

using namespace Qt::StringLiterals;

namespace gw::test {

LetterRulesDatabase::LetterRulesDatabase(const TestProgram& program) : previous(program.databaseTarget())
{
    if (!onPostgres())
        return;
    server = std::make_unique<ScratchServerDatabase>(
        u"ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' TEMPLATE template0"_s);
    QString error;
    if (!createDatabase(server->target(), false, &error) || !Database::open(server->target(), &error))
        qFatal("database with a language's letter rules: %s", qPrintable(error));
}

LetterRulesDatabase::~LetterRulesDatabase()
{
    // No server means SQLite, where the constructor changed nothing.
    if (!server)
        return;
    QString error;
    if (!Database::open(previous, &error))
        qWarning("could not reopen the test database: %s", qPrintable(error));
    // The scratch database is dropped only after the connection has moved back to the previous
    // target.
    server.reset();
}

} // namespace gw::test
