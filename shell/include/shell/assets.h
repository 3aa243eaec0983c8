// The web files the window shows, stored brotli-compressed inside the program, and the rule
// that maps a request path onto them.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace shell {

struct EmbeddedAsset {
  std::string_view path;        // request path, with a leading "/": "/assets/index-abc.js"
  std::string_view compressed;  // brotli stream
  std::size_t original_size;
};

using AssetTable = std::span<const EmbeddedAsset>;

// Percent-decodes a URL path; a malformed escape is kept as it stands.
std::string percent_decode(std::string_view text);

// The entry a request path names: decoded, a trailing "/" dropped, the empty path meaning
// "index.html"; then the key, the key + ".html", the key + "/index.html" and last "index.html".
const EmbeddedAsset* find_asset(AssetTable table, std::string_view request_path);

// Content type by file name, falling back to a look at the first bytes.
std::string content_type_for(std::string_view path, std::string_view bytes);

struct ServedAsset {
  std::shared_ptr<const std::string> bytes;
  std::string content_type;
  // Sent as the Content-Security-Policy header: the server's policy for HTML pages, else empty.
  std::string content_security_policy;
};

// Serves assets, decompressing each file once on first request. Thread-safe.
class AssetServer {
 public:
  // `content_security_policy` goes with every HTML page served; empty sends none.
  explicit AssetServer(AssetTable table, std::string content_security_policy = {})
      : table_(table), content_security_policy_(std::move(content_security_policy)) {}

  // Always answers something while the table holds "index.html"; nullopt otherwise or when
  // the entry cannot be decompressed.
  std::optional<ServedAsset> serve(std::string_view request_path);

 private:
  AssetTable table_;
  std::string content_security_policy_;
  std::mutex mutex_;
  std::map<std::string_view, ServedAsset> cache_;
};

}  // namespace shell
