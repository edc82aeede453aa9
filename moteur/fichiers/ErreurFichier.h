// Échec d'une opération sur un fichier : le message français que la boîte d'erreur montre.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace morvelle {

class ErreurFichier : public std::runtime_error {
 public:
  // `numero` est le numéro d'erreur du système (errno) ; `chemin` sert à distinguer un
  // dossier manquant d'un fichier manquant.
  ErreurFichier(int numero, const std::filesystem::path& chemin);
  // Échec qui n'a pas de numéro du système (fichier compressé corrompu, script modifié…) ;
  // `message` est sans son point final.
  explicit ErreurFichier(std::string message) : ErreurFichier(std::move(message), 0) {}
  // Message choisi par l'appelant pour un numéro du système (un dossier du chemin qui manque).
  ErreurFichier(std::string message, int numero);

  static constexpr const char* nomIncorrect = "Nom de fichier incorrect";

  int numero() const { return numero_; }
  // Message sans le point final (« Fichier introuvable »).
  const std::string& message() const { return message_; }
  // what() donne le message suivi de son point final, tel que la boîte d'erreur le montre.

  static std::string MessagePour(int numero, const std::filesystem::path& chemin);
  // Ajoute un point quand le dernier octet du message vient après « . » dans l'ordre des octets.
  static std::string AvecPoint(std::string message);

 private:
  int numero_;
  std::string message_;
};

}  // namespace morvelle
