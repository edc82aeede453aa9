/*
 * Picks the compression from the end of the file name alone, without opening the file.
 */
#include "moteur/fichiers/FormatCompression.h"

#include <string>
#include <string_view>

#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

bool FinitPar(std::string_view nom, std::string_view fin) {
  // The size test comes first: for a 2-byte name and ".gz", 2 - 3 would wrap around.
  return nom.size() >= fin.size() && EgalSansCasse(nom.substr(nom.size() - fin.size()), fin);
}

}  // namespace

FormatCompression FormatSelonNom(const std::filesystem::path& chemin) {
  const std::string nom = chemin.filename().string();
  if (FinitPar(nom, ".gz")) return FormatCompression::gzip;
  if (FinitPar(nom, ".zst")) return FormatCompression::zstd;
  return FormatCompression::aucun;
}

}  // namespace morvelle
