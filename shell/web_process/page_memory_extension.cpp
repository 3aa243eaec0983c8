// Loaded by WebKit into the page's process. WebKit gives back the page's garbage, compiled code
// and caches all at once only when the system runs short of memory; in between, a page that
// did a lot of work (a study session of hundreds of cards) keeps tens of megabytes it no longer
// needs. When the program has seen the page idle a while it asks, and this runs WebKit's own
// synchronous release, the one it runs before it would kill a process that is over its limit.
#include <dlfcn.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

#include "shell/web_process/page_memory_message.h"

namespace {

// The release is exported by WebKit but not part of its public API, so it is looked up by the
// names the build found in the WebKit it links (shell/CMakeLists.txt); a WebKit that lacks them
// at run time (or changed the signature, which changes the name) is left alone. The member
// function is called as a free function with the handler as its first argument, which is how
// the platform's C++ ABI passes `this` to a non-virtual member.
using HandlerSingleton = void* (*)();
using ReleaseMemory = void (*)(void* handler, bool critical, bool synchronous);

// The process's resident memory that no file backs (its heaps, the page's garbage and
// compiled code), in MB; 0 if unreadable.
long anonymous_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0, shared = 0;
  if (!(statm >> pages >> resident >> shared)) return 0;
  return (resident - shared) * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// A release costs the next click its compiled code, so after the first one another runs only
// once the page has grown this much again: a study session of a few hundred cards, not a
// pause between two of them.
constexpr long kGrowthBeforeNextReleaseMb = 16;
std::optional<long> g_after_last_release;

// KORVAN_DEDOD_NO_PAGE_RELEASE=1 leaves the page's memory to WebKit's public memory-pressure
// settings alone (shell/gtk/run.cpp), so the window benchmark can weigh them against the release.
constexpr char kNoReleaseVariable[] = "KORVAN_DEDOD_NO_PAGE_RELEASE";
bool g_release_switched_off = false;

void release_page_memory() {
  if (g_release_switched_off) {
    g_debug("the page kept its memory: the release is switched off");
    return;
  }
  static const auto singleton =
      reinterpret_cast<HandlerSingleton>(dlsym(RTLD_DEFAULT, PAGE_MEMORY_SINGLETON));
  static const auto release =
      reinterpret_cast<ReleaseMemory>(dlsym(RTLD_DEFAULT, PAGE_MEMORY_RELEASE));
  if (singleton == nullptr || release == nullptr) {
    static bool told = false;
    if (!told) g_message("this WebKit has no memory release to call; the page keeps its memory");
    told = true;
    return;
  }
  const long before = anonymous_mb();
  if (g_after_last_release && before - *g_after_last_release < kGrowthBeforeNextReleaseMb) {
    g_debug("the page kept its memory: %ld MB, %ld after the last release", before,
            *g_after_last_release);
    return;
  }
  release(singleton(), /*critical=*/true, /*synchronous=*/true);
  g_after_last_release = anonymous_mb();
  g_debug("the page gave its memory back: %ld -> %ld MB", before, *g_after_last_release);
}

gboolean on_message(WebKitWebExtension*, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), shell::kReleasePageMemory) != 0) {
    return FALSE;
  }
  release_page_memory();
  return TRUE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  const char* no_release = std::getenv(kNoReleaseVariable);
  g_release_switched_off = no_release != nullptr && std::string_view(no_release) == "1";
  if (g_release_switched_off) {
    g_message("%s=1: the page's memory is left to WebKit's memory-pressure settings",
              kNoReleaseVariable);
  }
  g_signal_connect(extension, "user-message-received", G_CALLBACK(on_message), nullptr);
}
