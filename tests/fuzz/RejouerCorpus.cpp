// Rejeu d'un corpus sans libFuzzer : chaque fichier des dossiers (ou fichier) donnés passe par la
// cible, une fois. Un invariant rompu arrête le programme.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> fichiers;
  for (int k = 1; k < argc; ++k) {
    if (fs::is_directory(argv[k])) {
      for (const auto& e : fs::recursive_directory_iterator(argv[k]))
        if (e.is_regular_file()) fichiers.push_back(e.path());
    } else {
      fichiers.emplace_back(argv[k]);
    }
  }
  if (fichiers.empty()) {
    std::fprintf(stderr, "Aucun fichier à rejouer.\n");
    return 1;
  }
  for (const fs::path& f : fichiers) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "Illisible : %s\n", f.c_str());
      return 1;
    }
    const std::string octets{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::fprintf(stderr, "%s\n", f.filename().c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(octets.data()), octets.size());
  }
  std::fprintf(stderr, "%zu entrées rejouées\n", fichiers.size());
  return 0;
}
