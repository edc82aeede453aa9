// Une valeur de colonne date écrite dans une enveloppe SQL autour de sa chaîne : N'…', E'…',
// _utf8mb4'…', DATE '…', TIMESTAMP '…', '…'::type, CAST('…' AS type), CONVERT(type, '…'[, style]),
// TO_DATE('…', 'modèle'), TO_TIMESTAMP('…', 'modèle'). Nourrie des jetons d'une valeur, elle dit
// quelle chaîne porte la date et comment la lire ; seule cette chaîne change, l'enveloppe reste
// telle qu'écrite.
#pragma once

#include <cstdint>
#include <string_view>

#include "moteur/sql/Jeton.h"

namespace morvelle {

class EnveloppeDate {
 public:
  // Ordre des parties de la date : celui des réglages, ou celui qu'impose le style d'un CONVERT.
  enum class Ordre : std::uint8_t { reglages, amj, jma };

  // Une nouvelle valeur commence. Écrits ici, Commencer, Ajouter et Reconnue se développent dans la
  // lecture des valeurs, où la plupart des valeurs ne sont pas des enveloppes.
  void Commencer() {
    etape_ = Etape::debut;
    cadre_ = Cadre::haut;
    enveloppe_ = avecModele_ = false;
    ordre_ = Ordre::reglages;
  }
  // Jeton suivant de la valeur ; `texte` : ses octets (un mot sans les CR seuls qu'il contient).
  void Ajouter(const Jeton& j, std::string_view texte) {
    if (etape_ != Etape::echec && j.type != TypeJeton::commentaire && j.type != TypeJeton::finLigne)
      etape_ = Suivante(j, texte);
  }
  // Faux dès que la valeur ne peut plus être une enveloppe : ses jetons suivants n'y changent rien.
  bool enCours() const { return etape_ != Etape::echec; }
  // Un jeton de la valeur n'a pu être lu : elle ne se reconnaît plus.
  void Abandonner() { etape_ = Etape::echec; }

  // Après le dernier jeton : la valeur entière est une enveloppe autour d'une chaîne. Une chaîne
  // seule n'en est pas une.
  bool Reconnue() const {
    return enveloppe_ &&
           (etape_ == Etape::complet ||
            (cadre_ == Cadre::haut && (etape_ == Etape::typeNom || etape_ == Etape::typeApresParametres)));
  }
  // La chaîne de la date, quotes comprises.
  const Jeton& date() const { return date_; }
  // TO_DATE, TO_TIMESTAMP : la chaîne du modèle, qui dit comment lire et réécrire la date.
  bool avecModele() const { return avecModele_; }
  const Jeton& modele() const { return modele_; }
  Ordre ordre() const { return ordre_; }

 private:
  enum class Etape : std::uint8_t {
    debut,
    chaine,          // une chaîne attendue, préfixée ou non
    chaineCollee,    // après N ou E : la chaîne, collée
    chaineApresJeu,  // après _jeu : la chaîne
    complet,         // une expression entière : rien d'autre qu'un « :: » ne peut suivre
    deuxPoints,
    type,
    typeNom,
    typePoint,
    typeParametre,       // dans « (7) » ou « (10, 2) » : un nombre attendu
    typeParametreApres,  // après un nombre : « , » ou « ) »
    typeApresParametres,
    castOuvre,
    castAs,
    convertOuvre,
    convertApres,
    convertStyle,
    convertFerme,
    toDateOuvre,
    toDateVirgule,
    toDateFerme,
    echec,
  };
  // L'appel dans lequel la chaîne ou le type en cours se trouve.
  enum class Cadre : std::uint8_t { haut, cast, convert, toDate, toDateModele };

  Etape Suivante(const Jeton& j, std::string_view texte);
  Etape ApresChaine(const Jeton& j);
  Etape ApresType(const Jeton& j);

  Etape etape_ = Etape::echec;
  Cadre cadre_ = Cadre::haut;
  bool enveloppe_ = false;
  bool avecModele_ = false;
  Ordre ordre_ = Ordre::reglages;
  Jeton date_;
  Jeton modele_;
};

}  // namespace morvelle
