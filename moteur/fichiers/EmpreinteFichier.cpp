/*
 * Takes a snapshot of a file's stat data and compares two of them to tell whether the file was
 * touched in between.
 */
#include "moteur/fichiers/EmpreinteFichier.h"

#include <unistd.h>

namespace morvelle {

namespace {

bool MemeDate(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

EmpreinteFichier EmpreinteFichier::De(const struct stat& st) {
  EmpreinteFichier e;
  e.peripherique = st.st_dev;
  e.inode = st.st_ino;
  e.mode = st.st_mode;
  e.proprietaire = st.st_uid;
  e.groupe = st.st_gid;
  e.taille = st.st_size;
  e.modification = st.st_mtim;
  e.changement = st.st_ctim;
  return e;
}

std::optional<EmpreinteFichier> EmpreinteFichier::DuScript(const std::filesystem::path& chemin) {
  struct stat st {};
  // A file really called "-" has to be given as "./-", which does not compare equal to "-".
  const int resultat = chemin == "-" ? fstat(STDIN_FILENO, &st) : stat(chemin.c_str(), &st);
  if (resultat != 0) return std::nullopt;
  return De(st);
}

bool EmpreinteFichier::Inchangee(const EmpreinteFichier& autre) const {
  // Only the type bits of the mode are compared, yet a chmod still counts as a change because it
  // moves ctime.
  return MemeFichier(autre) && (mode & S_IFMT) == (autre.mode & S_IFMT) && taille == autre.taille &&
         MemeDate(modification, autre.modification) && MemeDate(changement, autre.changement);
}

}  // namespace morvelle
