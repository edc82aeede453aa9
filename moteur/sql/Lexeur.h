// Le seul endroit qui connaît les règles lexicales du SQL telles que Morvelle les lit : chaînes
// ('…' avec '' et, selon le dialecte, les échappements par barre oblique inverse), valeurs et
// identifiants cités ("…", `…`, […]), commentaires -- et /* */, ponctuation, fins de ligne, et
// les lignes de données d'un bloc COPY. Il applique aussi les règles de lignes au texte qui sort :
// LF ou CR LF finissent une ligne écrite CR LF, un CR hors des chaînes disparaît, un Ctrl-Z en
// tête de ligne termine le texte. Chaque octet n'est lu qu'une fois : l'intérieur des chaînes et
// des commentaires se saute par blocs de seize octets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "moteur/sql/EntreInstructions.h"
#include "moteur/sql/Jeton.h"
#include "moteur/texte/TamponLecture.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

class TamponSortie;

class Lexeur {
 public:
  // `sortie` est nul quand rien ne s'écrit (analyse, relevé).
  Lexeur(TamponLecture& entree, TamponSortie* sortie) : entree_(entree), sortie_(sortie) {}

  // Jeton suivant ; `attente` quand il faut d'abord remplir la fenêtre de lecture.
  Jeton Suivant();

  // Une barre oblique inverse échappe l'octet qui la suit dans une chaîne '…'.
  void FixerAntislash(bool oui) { antislash_ = oui; }
  bool antislash() const { return antislash_; }
  // Les sauts de ligne et CR d'une chaîne ou d'une valeur citée sont des données, gardés tels
  // quels (instructions INSERT) ; ailleurs ils suivent les règles de lignes.
  void FixerBrut(bool oui) { brut_ = oui; }
  // Le terminateur en vigueur est « ; » : aucune commande DELIMITER ou SET TERM n'en a fixé un autre.
  bool terminateurOrdinaire() const { return terminateurOrdinaire_; }
  // Qui dit si une ligne DELIMITER ou SET TERM est une commande du client (entre deux
  // instructions) ou fait partie de l'instruction en cours ; sans lui, elle en est toujours une.
  void SuivreInstructions(const EntreInstructions* lecteur) { lecteur_ = lecteur; }
  // Lignes de données d'un bloc COPY, à partir de la ligne suivante.
  void CommencerCopie() { copie_ = true; }
  bool enCopie() const { return copie_; }

  // Retient les octets à partir de la position courante jusqu'à Liberer() : une valeur qui peut
  // être remplacée doit rester en mémoire jusqu'à sa fin.
  void Epingler() { epingle_ = pos_; }
  void Liberer() { epingle_ = aucune; }
  bool epingle() const { return epingle_ != aucune; }

  // Valeurs sans intérêt d'une rangée, d'un coup : leurs octets ordinaires (mots, nombres,
  // chaînes sans saut de ligne, blancs, parenthèses imbriquées), les virgules qui les séparent et
  // les « ),( » entre rangées. `liens[n] >= 0` marque les valeurs n qui prennent part au
  // parcours : on s'arrête juste avant la première (vrai), ou devant tout octet qui demande un
  // jeton (fin de ligne, commentaire, « ; », fin de rangée, fin de la fenêtre : faux). Tient à
  // jour le rang de la valeur, la profondeur, le compte des parenthèses et le dernier octet
  // significatif.
  bool SauterValeurs(const int* liens, std::size_t nbLiens, int& numValeur, int& profondeur, long& nbOuvr, long& nbFerm,
                     char& dernier);

  void Epingler(std::uint64_t pos) { epingle_ = pos; }
  // Aucun jeton n'est en cours : la lecture peut se faire sur place.
  bool Libre() const { return partiel_ == Partiel::aucun && !copie_ && !debutLigne_ && !arrete_; }

  // Passe d'un coup jusqu'à `fin` un texte déjà lu à l'identique (une tête d'INSERT répétée) :
  // seuls ses fins de ligne et ses CR, hors de toute chaîne, demandent encore leurs effets.
  void PasserConnu(std::uint64_t fin);

  // Le jeton courant peut reprendre à `pos` sans autre effet : sert à passer d'un coup une tête
  // d'instruction déjà lue, qui ne contient ni fin de ligne, ni CR, ni chaîne, ni commentaire.
  void Sauter(std::uint64_t pos) { pos_ = precFin_ = pos; }

  std::uint64_t position() const { return pos_; }
  long numLigne() const { return numLigne_; }
  // Ligne où commence le jeton en cours (une chaîne longue encore ouverte), sinon la ligne courante.
  long ligneEnCours() const { return partiel_ != Partiel::aucun ? enCours_.ligne : numLigne_; }
  // Lignes lues jusqu'ici, la ligne commencée comprise.
  long nbLignesLues() const { return numLigne_ - (pos_ > debutLignePos_ ? 0 : 1); }
  // Premier octet dont le lexeur a encore besoin (jeton en cours, épingle).
  std::uint64_t retenue() const {
    std::uint64_t r = pos_;
    if (partiel_ != Partiel::aucun && pos_ - enCours_.debut < longueurRetenueMax) r = enCours_.debut;
    return epingle_ < r ? epingle_ : r;
  }
  // Le texte s'arrête sur une ligne commencée (sans fin de ligne) : elle sort avec CR LF.
  bool derniereLigneOuverte() const { return !arrete_ && pos_ > debutLignePos_; }

  // Octets du jeton (ou de tout intervalle encore en mémoire).
  std::string_view Texte(std::uint64_t debut, std::uint64_t fin) const {
    return {entree_.Adresse(debut), static_cast<std::size_t>(fin - debut)};
  }
  std::string_view Texte(const Jeton& j) const { return Texte(j.debut, j.fin); }
  bool EnMemoire(const Jeton& j) const { return EnMemoire(j.debut); }
  bool EnMemoire(std::uint64_t pos) const { return pos >= entree_.base(); }
  // Les octets en mémoire à partir de `pos`.
  std::string_view Disponible(std::uint64_t pos) const { return Texte(pos, entree_.fin()); }

 private:
  static constexpr std::uint64_t aucune = ~std::uint64_t{0};
  // Au-delà, un mot ou un nom cité n'est plus retenu en entier : il sort en morceaux.
  static constexpr std::uint64_t longueurRetenueMax = 1 << 16;

  enum class Partiel : std::uint8_t { aucun, chaine, commentaireLigne, commentaireBloc };

  Jeton Emettre(TypeJeton type, std::uint64_t debut, std::uint64_t fin, char octet = 0, bool ferme = true);
  Jeton Attente() { return Jeton{TypeJeton::attente}; }
  Jeton FinTexte();
  // Les CR de [p, fin), un jeton commençant à `debut` : ils sont écartés de la sortie.
  void EcarterCR(std::uint64_t debut, const char* p, const char* fin);
  bool Fin() const { return pos_ >= entree_.fin(); }
  char Octet(std::uint64_t pos) const { return *entree_.Adresse(pos); }

  // Reprend le jeton long en cours ; faux quand il faut lire plus loin.
  bool Poursuivre(Jeton& j);
  bool PoursuivreChaine(Jeton& j);
  bool PoursuivreCommentaireLigne(Jeton& j);
  bool PoursuivreCommentaireBloc(Jeton& j);
  // LF à `pos_` dans une chaîne ou un commentaire ; faux quand il faut voir l'octet suivant.
  bool SautDeLigne(bool donnee);
  // Tête de ligne : un Ctrl-Z (après d'éventuels CR écartés) y termine le texte. Faux quand il
  // faut lire plus loin.
  bool VerifierDebutLigne();
  void CompterLigne(std::uint64_t posLF);

  Jeton SuivantCopie();

  // Terminateur en vigueur et commandes du client (LexeurTerminateur.cpp). « ; », terminateur
  // ordinaire, est un octet de ponctuation : il se reconnaît avec elle. Tout autre terminateur se
  // cherche au début de chaque jeton, une commande au premier jeton de sa ligne.
  TypeJeton TypePonctuation(char c) const {
    return c == pointVirgule_ ? TypeJeton::terminateur : TypeJeton::ponctuation;
  }
  bool PeutTerminer(char c) {
    if (!veille_) return false;
    if (teteDeLigne_ && !EstBlanc(c)) {
      // Premier octet de GO ou « / » (1), de DELIMITER ou SET TERM (2).
      if (debutsDeCommande[static_cast<unsigned char>(c)] != 0) return true;
      teteDeLigne_ = false;
      veille_ = !terminateurOrdinaire_;
    }
    return c == premierPropre_;
  }
  void CommencerLigne() { teteDeLigne_ = veille_ = true; }
  static constexpr std::array<std::uint8_t, 256> debutsDeCommande = [] {
    std::array<std::uint8_t, 256> t{};
    t['G'] = t['g'] = t['/'] = 1;
    t['D'] = t['d'] = t['S'] = t['s'] = 2;
    return t;
  }();
  // Vrai quand `j` est le jeton à rendre : terminateur, commande, ou attente de la suite.
  bool LireTerminateur(Jeton& j);
  bool LireCommande(Jeton& j);
  void FixerTerminateur(std::string_view terminateur);
  // Fin d'un mot `[p, q)` où le terminateur commence (« END$$ ») ; nul quand il faut lire plus loin.
  const char* FinAvantTerminateur(const char* p, const char* q) const;
  // Après une fin de ligne passée d'un coup, la ligne qui commence en `p` : la position après ses
  // blancs de tête, ou nul quand elle peut être GO ou « / ».
  const char* ApresBlancsDeTete(const char* p, const char* fin) const;

  TamponLecture& entree_;
  TamponSortie* sortie_;
  std::uint64_t pos_ = 0;
  std::uint64_t precFin_ = 0;
  std::uint64_t epingle_ = aucune;
  std::uint64_t debutLignePos_ = 0;
  long numLigne_ = 1;
  bool antislash_ = true;
  bool brut_ = false;
  bool copie_ = false;
  bool apresTabulation_ = false;  // COPY : le dernier champ était suivi d'une tabulation
  bool debutLigne_ = true;
  bool arrete_ = false;
  bool fini_ = false;

  std::string terminateur_ = ";";
  char premierPropre_ = 0;   // premier octet d'un terminateur autre que « ; »
  char pointVirgule_ = ';';  // « ; » quand il est le terminateur, 0 sinon
  bool teteDeLigne_ = true;  // aucun jeton n'a encore commencé sur la ligne
  bool veille_ = true;       // tête de ligne, ou terminateur autre que « ; » : PeutTerminer regarde
  bool terminateurOrdinaire_ = true;
  bool terminateurDansMot_ = false;  // il commence par un octet de mot (« $$ ») : il coupe les mots
  const EntreInstructions* lecteur_ = nullptr;

  Partiel partiel_ = Partiel::aucun;
  Jeton enCours_;
  char quote_ = 0;
  bool echappements_ = false;
  bool donnees_ = false;  // sauts de ligne de la chaîne en cours gardés comme données
  bool echappe_ = false;
};

}  // namespace morvelle
