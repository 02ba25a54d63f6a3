#pragma once

namespace gw {

// Makes sure the database file is there before the main window opens it.
// Portable, a missing file is the maker's missing-file message, as it always
// was. Installed, a user's first start finds an empty data folder: asked, the
// program creates a new database there (without demo data) and goes on.
// False when the program must end; the message has been shown then.
bool databaseFileReady();

} // namespace gw
