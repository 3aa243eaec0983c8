/*
 * Checks how a request path becomes an answer from a table of brotli-compressed files. The fixture
 * builds such a table, find_asset picks an entry for a path, content_type_for names its type, and
 * AssetServer joins these steps with decompression, a cache and a policy header. Table entries are
 * made from strings that the fixture or the test keeps alive beside them, so those strings must
 * stay unchanged while the table is in use. Expected bodies contain the asset's own name, which
 * shows which entry was served.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/assets.h"

namespace {

using shell::EmbeddedAsset;

// The size variable goes in as the buffer's capacity and comes back as the compressed length. The
// buffer starts at the worst-case size and is cut to that length, since leftover zero bytes would
// otherwise become part of the asset.
std::string brotli(const std::string& text) {
  std::string out(BrotliEncoderMaxCompressedSize(text.size()) + 16, '\0');
  size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const uint8_t*>(text.data()), &size,
                        reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// A small table shaped like the web build's output.
struct Fixture {
  std::vector<std::string> names{"/index.html",
                                 "/assets/index-C1.js",
                                 "/assets/index-Cw.css",
                                 "/about.html",
                                 "/guide/index.html",
                                 "/a b.txt",
                                 "/assets/KaTeX_Main-Regular-x.woff2"};
  std::vector<std::string> bodies;
  std::vector<EmbeddedAsset> table;
  Fixture() {
    for (const auto& name : names) bodies.push_back(brotli("body of " + name));
    for (size_t i = 0; i < names.size(); ++i) {
      // All bodies are compressed before this loop, so the vector no longer grows while entries
      // are made from its elements. The third value is the length before compression, not that of
      // the stored bytes.
      table.push_back({names[i], bodies[i], std::string("body of " + names[i]).size()});
    }
  }
};

TEST(AssetLookup, RequestPathsResolveByTheLookupRule) {
  const Fixture fixture;
  const struct {
    const char* request;
    const char* expected;
  } cases[] = {
      {"/", "/index.html"},  // empty path is the start page
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/index-C1.js", "/assets/index-C1.js"},
      {"/about", "/about.html"},        // ".html" appended
      {"/about/", "/about.html"},       // trailing slash dropped first
      {"/guide", "/guide/index.html"},  // "/index.html" appended
      {"/guide/", "/guide/index.html"},
      {"/a%20b.txt", "/a b.txt"},  // percent-decoded
      {"/decks", "/index.html"},   // names no file: the start page
      {"/assets/missing.js", "/index.html"},
      {"/%zz", "/index.html"},  // malformed escape kept, then no match
  };
  for (const auto& c : cases) {
    const EmbeddedAsset* asset = shell::find_asset(fixture.table, c.request);
    ASSERT_NE(asset, nullptr) << c.request;
    EXPECT_EQ(asset->path, c.expected) << c.request;
  }
}

// The start page is the last resort of the lookup, so without one in the table an unknown path has
// to give null instead of some other entry.
TEST(AssetLookup, TableWithoutStartPageAnswersNothingForUnknownPaths) {
  const std::string body = brotli("x");
  const EmbeddedAsset only[] = {{"/app.js", body, 1}};
  EXPECT_EQ(shell::find_asset(only, "/nothing"), nullptr);
  EXPECT_NE(shell::find_asset(only, "/app.js"), nullptr);
}

TEST(AssetContentType, ByFileNameThenByContent) {
  const struct {
    const char* path;
    const char* bytes;
    const char* type;
  } cases[] = {
      {"/index.html", "", "text/html"},
      {"/assets/index-abc.js", "", "text/javascript"},  // not application/javascript
      {"/assets/index-abc.css", "", "text/css"},
      {"/assets/KaTeX_Main-Regular-x.woff2", "", "font/woff2"},
      {"/assets/KaTeX_Main-Regular-x.woff", "", "font/woff"},
      {"/assets/KaTeX_Main-Regular-x.ttf", "", "font/ttf"},
      {"/icon.SVG", "", "image/svg+xml"},
      {"/data.json", "", "application/json"},
      {"/page", "<!DOCTYPE html><html>", "text/html"},
      {"/notes", "plain words", "text/plain"},
      {"/blob", "\x01\x02\x03", "application/octet-stream"},
      {"/dir.v2/file", "text", "text/plain"},  // a dot in a folder is no extension
  };
  // The extension decides first, in either letter case (".SVG"). The bytes count only where the
  // file name has no extension, as with "/page" and "/blob".
  for (const auto& c : cases) {
    EXPECT_EQ(shell::content_type_for(c.path, c.bytes), c.type) << c.path;
  }
}

TEST(AssetServer, DecompressesOnceAndServesTheSameBytes) {
  const Fixture fixture;
  shell::AssetServer server(fixture.table);
  const auto first = server.serve("/assets/index-C1.js");
  ASSERT_TRUE(first);
  EXPECT_EQ(*first->bytes, "body of /assets/index-C1.js");
  EXPECT_EQ(first->content_type, "text/javascript");
  const auto again = server.serve("/assets/index-C1.js");
  EXPECT_EQ(first->bytes.get(), again->bytes.get());  // cached, not decoded twice
  EXPECT_EQ(*server.serve("/unknown/section")->bytes, "body of /index.html");
}

TEST(AssetServer, SendsItsPolicyWithPagesOnly) {
  // Guards: a page served without the policy that keeps it off the network.
  const Fixture fixture;
  shell::AssetServer server(fixture.table, "img-src 'self'");
  // The policy follows the entry that was found, not the spelling of the request: "/guide/"
  // carries it because it resolves to "/guide/index.html".
  EXPECT_EQ(server.serve("/")->content_security_policy, "img-src 'self'");
  EXPECT_EQ(server.serve("/guide/")->content_security_policy, "img-src 'self'");
  EXPECT_EQ(server.serve("/assets/index-C1.js")->content_security_policy, "");
  shell::AssetServer without(fixture.table);
  EXPECT_EQ(without.serve("/")->content_security_policy, "");
}

TEST(AssetServer, CorruptEntryIsNotServed) {
  // The start page itself is the broken entry, so there is nothing left to fall back on and the
  // answer must be empty.
  const EmbeddedAsset broken[] = {{"/index.html", "not brotli at all", 40}};
  shell::AssetServer server(broken);
  EXPECT_FALSE(server.serve("/"));
}

}  // namespace
