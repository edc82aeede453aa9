/*
 * Lists the regular files of one directory and splits them into scripts and others, judging by
 * name alone. The constructor does all the work: it opens the directory, examines each entry
 * through the same descriptor, then sorts both lists so that their order does not depend on the
 * file system.
 */
#include "moteur/fichiers/ContenuDossier.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

constexpr std::string_view suffixesScript[] = {".sql", ".sql.gz", ".sql.zst"};

std::string_view SansCompression(std::string_view nom) {
  for (std::string_view c : {std::string_view(".gz"), std::string_view(".zst")})
    if (FinitParSansCasse(nom, c)) return nom.substr(0, nom.size() - c.size());
  return nom;
}

struct FermerDossier {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

// The name must be longer than the suffix, so a file called just ".sql" is not a script.
bool ContenuDossier::EstScript(std::string_view nom) {
  for (std::string_view s : suffixesScript)
    if (nom.size() > s.size() && FinitParSansCasse(nom, s)) return true;
  return false;
}

// One compression suffix is removed before the test: t-schema.sql.gz is judged as t-schema.sql.
bool ContenuDossier::EstDefinitions(std::string_view nom) {
  return EstScript(nom) && FinitParSansCasse(SansCompression(nom), "-schema.sql");
}

bool ContenuDossier::EstDossier(const std::filesystem::path& chemin) {
  struct stat st {};
  return chemin != "-" && stat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ContenuDossier::ContenuDossier(std::filesystem::path dossier) : dossier_(std::move(dossier)) {
  const int fd = open(dossier_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw ErreurFichier(errno, dossier_);
  // On success the stream owns the descriptor and closes it, so the explicit close below belongs
  // to the failure path only.
  std::unique_ptr<DIR, FermerDossier> flux(fdopendir(fd));
  if (!flux) {
    // Saved first, since close may change errno.
    const int numero = errno;
    close(fd);
    throw ErreurFichier(numero, dossier_);
  }
  for (;;) {
    // readdir returns null both at the end and on error; only errno tells them apart, and a
    // skipped entry may have left ENOENT in it.
    errno = 0;
    const dirent* entree = readdir(flux.get());
    if (entree == nullptr) {
      if (errno != 0) throw ErreurFichier(errno, dossier_);
      break;
    }
    const std::string nom = entree->d_name;
    if (nom == "." || nom == "..") continue;
    // Un lien vers un fichier compte comme ce fichier ; les sous-dossiers, tubes et
    // périphériques ne font pas partie de l'export.
    struct stat st {};
    // Zero flags follow symbolic links, and the name is resolved from the open directory.
    if (fstatat(fd, nom.c_str(), &st, 0) != 0) {
      if (errno == ENOENT) continue;  // lien pendant, ou fichier ôté depuis la lecture du dossier
      throw ErreurFichier(errno, dossier_ / nom);
    }
    if (!S_ISREG(st.st_mode)) continue;
    Fichier fichier{nom, static_cast<std::uint64_t>(st.st_size), EstDefinitions(nom)};
    (EstScript(nom) ? scripts_ : autres_).push_back(std::move(fichier));
  }
  // Definitions come first whatever their name: b-schema.sql precedes a.sql.
  std::sort(scripts_.begin(), scripts_.end(), [](const Fichier& a, const Fichier& b) {
    return a.definitions != b.definitions ? a.definitions : a.nom < b.nom;
  });
  std::sort(autres_.begin(), autres_.end(), [](const Fichier& a, const Fichier& b) { return a.nom < b.nom; });
}

}  // namespace morvelle
