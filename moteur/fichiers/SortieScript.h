// Écriture du script de sortie. La cible n'est remplacée qu'à Valider() : lire et écrire le même
// fichier ne perd rien, et un parcours qui échoue ou s'interrompt laisse la cible intacte.
// Une cible dont le nom finit par .gz ou .zst s'écrit compressée ; « - » est la sortie standard.
// La cible est trouvée une fois, à Ouvrir() (voir CibleSortie) : une socket, un périphérique bloc
// ou une cible qu'on ne pourrait pas remplacer sont refusés avant tout écrit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace morvelle {

class SortieScript {
 public:
  // Définis avec l'état, que l'en-tête ne connaît pas.
  SortieScript();
  explicit SortieScript(std::filesystem::path cible);
  // Sortie en mémoire, jamais compressée : à Valider(), `*texte` reçoit tout ce qui a été écrit ;
  // abandonnée, il reste tel qu'il était. Sert aux cibles de fuzzing, qui ne touchent pas au disque.
  struct VersMemoire {
    std::string* texte;
  };
  explicit SortieScript(VersMemoire memoire);
  ~SortieScript();  // abandonne ce qui n'a pas été validé
  SortieScript(const SortieScript&) = delete;
  SortieScript& operator=(const SortieScript&) = delete;

  const std::filesystem::path& cible() const { return cible_; }

  void Ouvrir();                                   // lève ErreurFichier
  void Ecrire(const char* octets, std::size_t n);  // lève ErreurFichier
  void Valider();                                  // lève ErreurFichier
  void Abandonner() noexcept;
  // Après Ouvrir(), avant tout écrit : refuse une sortie qui écrirait sur un script lu. `lu` est
  // le script que la mise à jour lit : écrit sur place (descripteur, tube), il se relirait ;
  // remplacé par le fichier neuf, c'est la mise à jour sur place, permise. `creation`, s'il est
  // donné, est le script des définitions lu avant : le remplacer les perdrait. Lève ErreurFichier.
  void VerifierDistincte(const std::filesystem::path& lu, const std::filesystem::path& creation = {}) const;
  // Ce qui est écrit peut encore être abandonné sans laisser de trace (fichier neuf nommé à la
  // fin, ou mémoire) ; faux pour la sortie standard, un périphérique ou un tube écrits en place.
  bool Abandonnable() const;

 private:
  struct Etat;
  std::filesystem::path cible_;
  std::string* memoire_ = nullptr;
  std::unique_ptr<Etat> etat_;
};

}  // namespace morvelle
