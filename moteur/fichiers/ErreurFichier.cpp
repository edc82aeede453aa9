/*
 * Turns a system error number into a French message. MessagePour picks the text, consulting the
 * disk only for ENOENT. The private constructor stores it bare and gives what() the version from
 * AvecPoint.
 */
#include "moteur/fichiers/ErreurFichier.h"

#include <cerrno>
#include <system_error>

namespace morvelle {

namespace {

// Un fichier introuvable dont le dossier manque aussi est un nom incorrect.
bool DossierManquant(const std::filesystem::path& chemin) {
  std::filesystem::path dossier = chemin.parent_path();
  // A bare name lies in the current directory, so no folder is missing.
  if (dossier.empty()) return false;
  std::error_code ec;
  return !std::filesystem::is_directory(dossier, ec);
}

}  // namespace

std::string ErreurFichier::MessagePour(int numero, const std::filesystem::path& chemin) {
  switch (numero) {
    case ENOENT:
      return DossierManquant(chemin) ? "Nom de fichier incorrect" : "Fichier introuvable";
    case ENOTDIR:
      return "Nom de fichier incorrect";
    case EMFILE:
    case ENFILE:
      return "Trop de fichiers ouverts";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Accès au fichier refusé";
    case ENOSPC:
    case EDQUOT:
      return "Disque plein";
    default:
      return "Erreur E/S " + std::to_string(numero);
  }
}

std::string ErreurFichier::AvecPoint(std::string message) {
  // The cast matters for accents: « refusé » ends in UTF-8 byte 0xA9, negative as a signed char,
  // yet must get its point.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message.push_back('.');
  return message;
}

ErreurFichier::ErreurFichier(int numero, const std::filesystem::path& chemin)
    : ErreurFichier(MessagePour(numero, chemin), numero) {}

// The base copies the string before message_ takes it by move.
ErreurFichier::ErreurFichier(std::string message, int numero)
    : std::runtime_error(AvecPoint(message)), numero_(numero), message_(std::move(message)) {}

}  // namespace morvelle
