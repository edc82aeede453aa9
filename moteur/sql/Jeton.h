// Un jeton du texte SQL tel que le lexeur le découpe, repéré par ses positions dans le texte.
#pragma once

#include <cstdint>

namespace morvelle {

enum class TypeJeton : std::uint8_t {
  mot,          // suite de lettres, chiffres, « _ », « $ » et octets non ASCII
  chaine,       // '…', ou $$…$$ et $étiquette$…$étiquette$ (octet « $ »)
  cite,         // "…" ou `…` : identifiant cité, ou valeur entre guillemets
  crochet,      // […] : identifiant entre crochets, sans saut de ligne
  commentaire,  // -- jusqu'à la fin de la ligne, ou /* … */
  ponctuation,  // un octet seul : ( ) , ; . et tout autre octet
  finLigne,     // LF hors des chaînes et des commentaires /* */
  champ,        // données d'un bloc COPY : le texte entre deux tabulations
  finCopie,     // la ligne « \. » qui termine un bloc COPY
  finTexte,     // fin du texte, ou Ctrl-Z en tête de ligne
  terminateur,  // le terminateur d'instruction en vigueur : « ; », ou celui de DELIMITER ou SET TERM
  commande,     // ligne de commande du client (DELIMITER, SET TERM, GO, « / ») : finit toute instruction
  attente,      // il faut lire plus loin dans le script (usage interne du parcours)
};

struct Jeton {
  TypeJeton type = TypeJeton::finTexte;
  char octet = 0;       // ponctuation : l'octet ; chaîne, cite : la quote ; champ : '\t' quand une tabulation le suit
  bool ferme = true;    // chaîne, cite, commentaire /* */ : refermés avant la fin du texte
  bool colle = false;   // rien (ni blanc, ni commentaire) entre le jeton précédent et celui-ci
  bool avecCR = false;  // des CR écartés de la sortie s'y trouvent : le texte se lit sans les CR seuls
  bool sautOuCR = false;  // un LF ou un CR s'y trouve, gardé ou écarté
  long ligne = 0;         // ligne du texte où le jeton commence, à partir de 1
  std::uint64_t debut = 0;
  std::uint64_t fin = 0;
};

}  // namespace morvelle
