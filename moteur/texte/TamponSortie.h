// Écriture du texte de sortie par segments pris tels quels dans la fenêtre de lecture : seuls
// les fins de ligne (CR LF), les CR écartés et les valeurs remplacées interrompent la copie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace morvelle {

class PuitsOctets;
class TamponLecture;

class TamponSortie {
 public:
  // `puits` reçoit les tampons remplis (en pratique, le fil qui écrit le fichier de sortie).
  TamponSortie(PuitsOctets& puits, const TamponLecture& entree);

  // Fin de ligne au LF `posLF` (ou à la fin du texte) : la ligne sort suivie de CR LF ;
  // `crAvant` écarte l'octet qui précède (le CR d'un CR LF gardé jusque-là comme donnée).
  void FinLigne(std::uint64_t posLF, bool crAvant);
  // Octet écarté de la sortie (un CR hors des chaînes).
  void Ecarter(std::uint64_t pos);
  // La valeur [debut, fin) sort sous la forme `texte`.
  void Remplacer(std::uint64_t debut, std::uint64_t fin, std::string_view texte);
  // Plus rien ne sort à partir de `pos` (Ctrl-Z en tête de ligne).
  void Arreter(std::uint64_t pos);

  // Tant qu'une valeur qui peut changer est en cours de lecture, les fins de ligne et CR qui
  // la suivent attendent : la valeur n'est pas encore écrite.
  void Retenir(std::uint64_t depuis) { retenue_ = depuis; }
  void Relacher();
  // La valeur retenue ne commence pas avant `depuis` : ce qui attendait avant sort.
  void RetenirDepuis(std::uint64_t depuis);
  // Fins de ligne et CR en attente, comptés par suites d'octets consécutifs.
  std::size_t nbEnAttente() const { return enAttente_.size(); }

  // Avant que la fenêtre de lecture n'oublie les octets avant `garder` : ils sortent.
  void AvantRemplissage(std::uint64_t garder);
  // Fin du parcours : tout ce qui reste sort (suivi de CR LF quand la dernière ligne n'a pas de
  // fin de ligne), puis le tampon se vide dans la sortie.
  void Terminer(bool finDerniereLigne);
  std::uint64_t copie() const { return copie_; }

 private:
  static constexpr std::uint64_t aucune = ~std::uint64_t{0};
  void Copier(std::uint64_t jusqua);
  void Ajouter(const char* octets, std::size_t n);
  void Vider();
  void Executer(std::uint64_t pos, bool finLigne, bool crAvant);
  void Attendre(std::uint64_t pos, bool finLigne, bool crAvant);
  // Les actions en attente avant `pos` sont faites.
  void ExecuterAvant(std::uint64_t pos);

  const TamponLecture& entree_;
  PuitsOctets& ecriture_;
  std::vector<char> tampon_;
  std::size_t taille_ = 0;
  std::uint64_t copie_ = 0;  // tout ce qui précède est écrit ou écarté
  bool arrete_ = false;
  std::uint64_t retenue_ = aucune;
  // `nb` actions pareilles aux octets pos, pos + 1… : une suite de fins de ligne ne coûte
  // qu'une entrée.
  struct Action {
    std::uint64_t pos;
    std::uint64_t nb;
    bool finLigne;
    bool crAvant;
  };
  std::vector<Action> enAttente_;
};

}  // namespace morvelle
