/*
 * Chooses the format from the last path component alone, without opening the file: "a.gz/b" gives
 * aucun, "a/B.GZ" gives gzip.
 */
#include "moteur/fichiers/FormatCompression.h"

#include <string>
#include <string_view>

#include "moteur/texte/Texte.h"

namespace morvelle {

FormatCompression FormatSelonNom(const std::filesystem::path& chemin) {
  const std::string nom = chemin.filename().string();
  if (FinitParSansCasse(nom, ".gz")) return FormatCompression::gzip;
  if (FinitParSansCasse(nom, ".zst")) return FormatCompression::zstd;
  return FormatCompression::aucun;
}

}  // namespace morvelle
