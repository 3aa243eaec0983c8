// The message the program sends the page's process to have it give its memory back.
#pragma once

namespace shell {

inline constexpr char kReleasePageMemory[] = "shell.release-page-memory";

}  // namespace shell
