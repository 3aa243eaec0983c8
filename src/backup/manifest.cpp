/*
 * Prints the manifest record as JSON text and parses such text back into the owning record.
 */
#include "backup/manifest.h"

#include "json/pretty.h"

namespace korvan::backup {

std::string print_manifest(const BackupManifest& manifest) { return json::pretty(manifest); }

Result<BackupManifestFile> read_manifest(std::string_view text) {
  return json::read_json<BackupManifestFile>(text);
}

}  // namespace korvan::backup
