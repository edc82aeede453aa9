// Format d'un script selon la fin de son nom : .gz et .zst (casse ASCII indifférente) se lisent
// et s'écrivent compressés, tout autre nom tel quel.
#pragma once

#include <filesystem>

namespace morvelle {

enum class FormatCompression { aucun, gzip, zstd };

FormatCompression FormatSelonNom(const std::filesystem::path& chemin);

}  // namespace morvelle
