/*
 * Serves web assets that are held Brotli-compressed in a table. AssetServer::serve resolves the
 * request path to a table entry through find_asset, unpacks it, picks a content type and keeps the
 * result in cache_, so a later request for the same entry skips the unpacking. HTML replies also
 * carry the content security policy. The cache is read and filled under mutex_.
 */
#include "shell/assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Table paths begin with a slash and keys do not, so "/app.js" matches the key "app.js". The
// length test comes first and keeps front() and substr(1) away from an empty path.
const EmbeddedAsset* lookup(AssetTable table, std::string_view key) {
  const auto match = std::find_if(table.begin(), table.end(), [key](const EmbeddedAsset& asset) {
    return asset.path.size() == key.size() + 1 && asset.path.front() == '/' &&
           asset.path.substr(1) == key;
  });
  return match == table.end() ? nullptr : &*match;
}

std::string lower_extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot in a folder name is no extension: in "/v1.2/readme" the last dot stands before the last
  // slash, so the result is empty.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(path.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits after the percent sign. A broken one is copied as it stands:
    // "a%20b" becomes "a b", but "50%zz" stays "50%zz".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += text[i];
  }
  return decoded;
}

const EmbeddedAsset* find_asset(AssetTable table, std::string_view request_path) {
  std::string path = percent_decode(request_path);
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) path = "index.html";
  if (path.front() == '/') path.erase(0, 1);
  // The order decides which file wins: "/about/" is looked up as "about", then "about.html", then
  // "about/index.html". When none exists the root index.html answers, so nullptr means the table
  // lacks even that.
  for (const std::string& key : {path, path + ".html", path + "/index.html"}) {
    if (const EmbeddedAsset* asset = lookup(table, key)) return asset;
  }
  return lookup(table, "index.html");
}

std::string content_type_for(std::string_view path, std::string_view bytes) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes{{
      {"html", "text/html"},        {"htm", "text/html"},
      {"js", "text/javascript"},    {"mjs", "text/javascript"},
      {"css", "text/css"},          {"json", "application/json"},
      {"map", "application/json"},  {"svg", "image/svg+xml"},
      {"png", "image/png"},         {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},       {"webp", "image/webp"},
      {"gif", "image/gif"},         {"ico", "image/vnd.microsoft.icon"},
      {"woff", "font/woff"},        {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},          {"otf", "font/otf"},
      {"wasm", "application/wasm"}, {"txt", "text/plain"},
      {"xml", "application/xml"},   {"webmanifest", "application/manifest+json"},
  }};
  const std::string extension = lower_extension(path);
  for (const auto& [known, type] : kTypes) {
    if (known == extension) return std::string(type);
  }
  // Unknown name: tell text from binary by the first bytes.
  const auto head = bytes.substr(0, 512);
  if (head.starts_with("<!DOCTYPE") || head.starts_with("<!doctype") || head.starts_with("<html")) {
    return "text/html";
  }
  // Bytes 0x09 to 0x0d (tab to carriage return) count as text, and so do those from 0x80 up, which
  // keeps UTF-8 from being taken for binary. Empty content ends as text/plain.
  const bool binary = std::any_of(head.begin(), head.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x09 || (byte > 0x0d && byte < 0x20);
  });
  return binary ? "application/octet-stream" : "text/plain";
}

std::optional<ServedAsset> AssetServer::serve(std::string_view request_path) {
  const EmbeddedAsset* asset = find_asset(table_, request_path);
  if (asset == nullptr) return std::nullopt;
  // Held through the unpacking too, so two threads asking for the same asset do not both unpack
  // it. A failed unpacking is not cached.
  std::lock_guard lock(mutex_);
  if (const auto cached = cache_.find(asset->path); cached != cache_.end()) return cached->second;

  auto bytes = std::make_shared<std::string>(asset->original_size, '\0');
  std::size_t size = bytes->size();
  const auto result = BrotliDecoderDecompress(
      asset->compressed.size(), reinterpret_cast<const uint8_t*>(asset->compressed.data()), &size,
      reinterpret_cast<uint8_t*>(bytes->data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != asset->original_size) return std::nullopt;
  ServedAsset served{bytes, content_type_for(asset->path, *bytes), {}};
  if (served.content_type.starts_with("text/html")) {
    served.content_security_policy = content_security_policy_;
  }
  cache_.emplace(asset->path, served);
  return served;
}

}  // namespace shell
