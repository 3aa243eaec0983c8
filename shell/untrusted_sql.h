// A SQLite connection set up for SQL written by someone else (the page), as SQLite's own advice
// for that case has it: defensive mode, an untrusted schema, no FTS3 tokenizer pointers, no
// extensions, lengths capped, and an authorizer that lets through only the functions and
// statements the page has a use for. Where SQLite cannot run the program's own schema untrusted
// (3.40: its JSON functions are not marked innocuous), the schema stays trusted and every
// function off the list is replaced on the connection by one that refuses, so a crafted file's
// CHECK constraint or column default reaches nothing more than the page's statements can; and
// no virtual-table module but json_each and json_tree is left on the connection.
#pragma once

#include <sqlite3.h>

#include <string>

namespace shell {

// The longest text or blob a value may be (a card image as a data URL is at most ~14 MB) and
// the longest statement text (the page binds its values, its statements are short).
inline constexpr int kUntrustedValueBytes = 32 << 20;
inline constexpr int kUntrustedStatementBytes = 4 << 20;

// Applies every setting to `db` and installs the authorizer; SQLite's result code.
int guard_for_untrusted_sql(sqlite3* db);

// Why the authorizer last refused a statement on this thread (SQLite itself says only "not
// authorized"), and empty again after.
std::string take_refusal();
// SQLite's error (`code`, `message`), or the authorizer's reason when the error is its refusal;
// the reason is taken either way.
std::string refusal_or(int code, std::string message);

}  // namespace shell
