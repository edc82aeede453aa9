// Modèle de format d'une date à la manière de TO_DATE('31-JAN-04', 'DD-MON-RR') : le modèle dit
// comment la chaîne se lit et se réécrit, à la place de l'ordre des parties des réglages. Seuls
// le jour, le mois et l'année sont réécrits, dans la forme où ils ont été lus ; l'heure et tout
// le reste restent tels qu'écrits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "moteur/dates/LectureDate.h"
#include "moteur/dates/ReglagesDates.h"

namespace morvelle {

class ModeleDate {
 public:
  // `modele` : le texte du modèle, sans ses quotes. Éléments lus, en toute casse : DD, MM, MON,
  // MONTH, YYYY, RRRR, YY, RR, HH, HH12, HH24, MI, SS, FF, FF1 à FF9, X, AM, PM, textes entre
  // guillemets et séparateurs - / , . ; : et espace.
  ModeleDate(const ReglagesDates& reglages, std::string_view modele);

  // Faux quand le modèle a un élément inconnu, ou pas exactement un jour, un mois et une année :
  // aucune chaîne ne s'y lit alors comme une date.
  bool valide() const { return valide_; }

  // `texte` : la chaîne sans ses quotes.
  LectureDate Lire(std::string_view texte) const;
  // Quand le résultat a `change`, `nouveau` contient la chaîne décalée, sans ses quotes.
  LectureDate Decaler(std::string_view texte, std::string& nouveau) const;

 private:
  enum class Element : std::uint8_t {
    texte,  // séparateurs et textes cités, lus à l'identique
    jour,
    mois,
    nomMois,
    an,    // YYYY : tel qu'écrit
    anRR,  // RR, RRRR : deux chiffres selon la règle du siècle, sinon tel qu'écrit
    anYY,  // YY : deux chiffres du siècle 2000
    heure12,
    heure24,
    minute,
    seconde,
    fraction,
    virgule,  // X : point ou virgule décimale
    meridien,
  };
  struct Piece {
    Element element;
    std::uint8_t largeur = 0;  // nombre : chiffres au plus ; nomMois : 9 pour MONTH (rembourrage)
    std::uint16_t debut = 0;   // texte : place et longueur dans litteraux_
    std::uint16_t longueur = 0;
  };
  // Une partie de la date telle que lue : ses octets dans la chaîne et sa forme.
  struct Partie {
    const Piece* piece = nullptr;
    std::size_t debut = 0;
    std::size_t fin = 0;
    std::size_t finNom = 0;  // nomMois : fin du nom, avant le rembourrage
    bool nomComplet = false;
    bool rembourre = false;  // nomMois : écrit sur neuf octets, comme Oracle écrit MONTH
  };
  struct DateLue {
    Partie parties[3];  // dans l'ordre de la chaîne
    int nbParties = 0;
    bool rembourrageLu = false;
  };

  LectureDate Lire(std::string_view texte, DateLue& lue) const;
  // `rembourrage` faux : les espaces après un nom de mois sont ce que le modèle met après lui.
  LectureDate LireUneFois(std::string_view texte, DateLue& lue, bool rembourrage) const;
  bool Ecrire(std::string_view texte, const DateLue& lue, Jours date, std::string& nouveau) const;

  ReglagesDates reglages_;
  std::vector<Piece> pieces_;
  std::string litteraux_;
  bool valide_ = false;
};

}  // namespace morvelle
