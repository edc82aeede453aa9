/*
 * Turns a system error number, or a ready-made text, into an exception that carries its message in
 * two forms. For a number, MessagePour picks the text, looking at the disk only for ENOENT. Both
 * constructors here end in the last one, which keeps the bare text for message() and gives what()
 * the version passed through AvecPoint.
 */
#include "moteur/fichiers/ErreurFichier.h"

#include <cerrno>
#include <system_error>

namespace morvelle {

namespace {

// Un fichier introuvable dont le dossier manque aussi est un nom incorrect.
bool DossierManquant(const std::filesystem::path& chemin) {
  std::filesystem::path dossier = chemin.parent_path();
  // A bare name such as "a.txt" has no parent part and is relative to the current directory, which
  // is not treated as missing.
  if (dossier.empty()) return false;
  std::error_code ec;
  // With an error_code the test does not throw: a parent that cannot be examined gives false and
  // so counts as missing.
  return !std::filesystem::is_directory(dossier, ec);
}

}  // namespace

std::string ErreurFichier::MessagePour(int numero, const std::filesystem::path& chemin) {
  switch (numero) {
    case ENOENT:
      return DossierManquant(chemin) ? nomIncorrect : "Fichier introuvable";
    case ENOTDIR:
      return std::string(nomIncorrect) + " : un élément du chemin n'est pas un dossier";
    case EMFILE:
    case ENFILE:
      return "Trop de fichiers ouverts";
    case EACCES:
    case EPERM:
      return "Accès au fichier refusé";
    case ENOSPC:
      return "Disque plein";
    case EDQUOT:
      return "Quota de disque dépassé";
    case EROFS:
      return "Système de fichiers en lecture seule";
    case EISDIR:
      return "Ce nom est celui d'un dossier";
    case ENAMETOOLONG:
      return "Nom de fichier trop long";
    case ELOOP:
      return "Boucle de liens symboliques";
    case EXDEV:
      return "Le fichier et son dossier ne sont pas sur le même système de fichiers";
    case EBUSY:
      return "Fichier occupé (point de montage)";
    case ETXTBSY:
      return "Fichier occupé : c'est un programme en cours d'exécution";
    case EFBIG:
      return "Fichier trop grand";
    case EIO:
      return "Erreur de lecture ou d'écriture sur le disque";
    case ENXIO:
    case ENODEV:
      return "Périphérique absent, ou socket qui ne se lit pas";
    case EPIPE:
      return "Le lecteur du tube s'est arrêté";
    case EBADF:
      return "Descripteur de fichier non ouvert";
    case ENOMEM:
      return "Mémoire insuffisante";
    case EINTR:
      return "Traitement interrompu";
    case EOPNOTSUPP:
      return "Opération que ce système de fichiers ne permet pas";
    default:
      return "Erreur E/S " + std::to_string(numero);
  }
}

std::string ErreurFichier::AvecPoint(std::string message) {
  // The cast matters for accents: "refusé" ends in byte 0xA9, negative where char is signed, and
  // would lose its full stop. A final ")" (41) sorts before "." (46), so that message stays as it
  // is.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message.push_back('.');
  return message;
}

ErreurFichier::ErreurFichier(int numero, const std::filesystem::path& chemin)
    : ErreurFichier(MessagePour(numero, chemin), numero) {}

// The base class is initialised first, so it must receive a copy; moving there would leave
// message_ empty.
ErreurFichier::ErreurFichier(std::string message, int numero)
    : std::runtime_error(AvecPoint(message)), numero_(numero), message_(std::move(message)) {}

}  // namespace morvelle
