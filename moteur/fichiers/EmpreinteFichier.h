// Ce qui reconnaît un fichier et dit s'il a changé : son identité (périphérique, inode), son
// genre, sa taille et les dates de changement de son contenu et de son inode. La date de
// l'inode (ctime) ne se remet pas en arrière : une réécriture à la même taille, date de
// modification remise, se voit quand même.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace morvelle {

struct EmpreinteFichier {
  dev_t peripherique = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t proprietaire = 0;
  gid_t groupe = 0;
  off_t taille = 0;
  timespec modification{};
  timespec changement{};

  static EmpreinteFichier De(const struct stat& st);
  // Le fichier que nomme `chemin` (« - » : l'entrée standard), liens suivis ; vide quand il n'y
  // en a pas.
  static std::optional<EmpreinteFichier> DuScript(const std::filesystem::path& chemin);

  bool MemeFichier(const EmpreinteFichier& autre) const {
    return peripherique == autre.peripherique && inode == autre.inode;
  }
  // Même fichier, même taille, mêmes dates.
  bool Inchangee(const EmpreinteFichier& autre) const;
};

}  // namespace morvelle
