#include "shell/gtk/acceleration.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "shell/acceleration_policy.h"

namespace shell::gtk {
namespace {

// The EGL display WebKit's own process uses for this GDK display: the same platform and native
// display give back the same, already initialised EGL display.
EGLDisplay egl_display_of(GdkDisplay* display) {
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(display)) {
    return eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, gdk_x11_display_get_xdisplay(display),
                                 nullptr);
  }
#endif
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    return eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR,
                                 gdk_wayland_display_get_wl_display(display), nullptr);
  }
#endif
  return EGL_NO_DISPLAY;
}

// Mesa names its driver without a GL context (creating one would cost tens of milliseconds);
// other EGL stacks are named by their vendor. The display is shared with WebKit, so it is never
// terminated here.
std::optional<std::string> gl_renderer_name(GdkDisplay* display) {
  if (display == nullptr) return std::nullopt;
  const EGLDisplay egl = egl_display_of(display);
  if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr)) return std::nullopt;
  const char* extensions = eglQueryString(egl, EGL_EXTENSIONS);
  if (extensions != nullptr && std::strstr(extensions, "EGL_MESA_query_driver") != nullptr) {
    using DriverName = const char* (*)(EGLDisplay);
    if (auto driver_name =
            reinterpret_cast<DriverName>(eglGetProcAddress("eglGetDisplayDriverName"))) {
      if (const char* name = driver_name(egl)) return std::string(name);
    }
  }
  if (const char* vendor = eglQueryString(egl, EGL_VENDOR)) return std::string(vendor);
  return std::nullopt;
}

// WebKit's own switch for users whose drivers misbehave the other way round.
bool compositing_forced() {
  const char* value = std::getenv("WEBKIT_FORCE_COMPOSITING_MODE");
  return value != nullptr && std::strcmp(value, "0") != 0;
}

}  // namespace

void choose_hardware_acceleration(WebKitWebView* view) {
  const auto renderer = gl_renderer_name(gtk_widget_get_display(GTK_WIDGET(view)));
  if (choose_acceleration(renderer, compositing_forced()) == Acceleration::kOff) {
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(view),
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
}

}  // namespace shell::gtk
