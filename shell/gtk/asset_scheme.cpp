/*
 * Answers the web view's requests for the application's scheme from the asset server. WebKit hands
 * each request to answer_request(), which ends it with one finish call: an error when the server
 * has no such file, or a response that streams the bytes with their content type and any security
 * policy.
 */
#include "shell/gtk/asset_scheme.h"

#include <libsoup/soup.h>

#include <memory>

namespace shell::gtk {
namespace {

void answer_request(WebKitURISchemeRequest* request, gpointer user_data) {
  auto& server = *static_cast<AssetServer*>(user_data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A request without a path is served as /.
  const auto asset = server.serve(path != nullptr ? path : "/");
  if (!asset) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no embedded file for %s",
                                webkit_uri_scheme_request_get_uri(request));
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The stream borrows the cached bytes; the shared pointer keeps them alive until it is done.
  auto keeper = std::make_unique<std::shared_ptr<const std::string>>(asset->bytes);
  // The byte block takes over the heap-held shared pointer, and its free function deletes that
  // pointer once the last reference to the block goes.
  GBytes* bytes = g_bytes_new_with_free_func(
      asset->bytes->data(), asset->bytes->size(),
      [](gpointer data) { delete static_cast<std::shared_ptr<const std::string>*>(data); },
      keeper.release());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  // The stream holds its own reference, so the bytes now live as long as it needs them.
  g_bytes_unref(bytes);

  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(asset->bytes->size()));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_content_type(response, asset->content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", asset->content_type.c_str());
  if (!asset->content_security_policy.empty()) {
    soup_message_headers_replace(headers, "Content-Security-Policy",
                                 asset->content_security_policy.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, AssetServer& server) {
  // The server goes in as a plain pointer with no destroy function, so the context does not free
  // it.
  webkit_web_context_register_uri_scheme(context, kAppScheme, answer_request, &server, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
}

}  // namespace shell::gtk
