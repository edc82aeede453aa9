// Le seul endroit qui connaît les règles lexicales du SQL telles que Morvelle les lit : chaînes
// ('…' avec '' et, selon le dialecte, les échappements par barre oblique inverse ; $$…$$ et
// $étiquette$…$étiquette$ de PostgreSQL), valeurs et identifiants cités ("…", `…`, […]),
// commentaires -- et /* */, ponctuation, fins de ligne, et les lignes de données d'un bloc COPY.
// Il applique aussi les règles de lignes au texte qui sort : LF ou CR LF finissent une ligne
// écrite CR LF, un CR seul hors des chaînes disparaît, un Ctrl-Z en tête de ligne termine le
// texte. Les chaînes ('…', "…", dollar) sont des données : leurs sauts de ligne et leurs CR sortent
// tels quels. Chaque octet n'est lu qu'une fois : l'intérieur des chaînes et des commentaires se
// saute par blocs de seize octets. Les chemins rapides du lecteur (valeurs sautées, valeur lue sur
// place, tête d'INSERT déjà vue) passent par les mêmes règles.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "moteur/sql/EntreInstructions.h"
#include "moteur/sql/Jeton.h"
#include "moteur/texte/RechercheOctets.h"
#include "moteur/texte/TamponLecture.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

class TamponSortie;

// Une tête d'instruction telle qu'on peut la reconnaître d'un coup : ses octets exacts, et sa forme
// (chaque suite de blancs réduite à une espace), qui la reconnaît aussi mise en page autrement.
struct FormeEntete {
  std::string exacte;
  std::string forme;
  std::uint64_t empreinte = 0;  // de la forme, par EmpreinteForme
  bool finsDeLigne = false;     // les octets exacts contiennent des fins de ligne ou des CR
};

// Empreinte d'une forme de tête (FNV-1a), calculée au fil de ses octets : une tête se cherche
// par elle parmi les têtes connues, puis se vérifie octet par octet.
struct EmpreinteForme {
  std::uint64_t valeur = 14695981039346656037u;
  void Ajouter(char c) { valeur = (valeur ^ static_cast<unsigned char>(c)) * 1099511628211u; }
};

class Lexeur {
 public:
  // `sortie` est nul quand rien ne s'écrit (analyse, relevé).
  Lexeur(TamponLecture& entree, TamponSortie* sortie) : entree_(entree), sortie_(sortie) {}

  // Jeton suivant ; `attente` quand il faut d'abord remplir la fenêtre de lecture.
  Jeton Suivant();

  // Une barre oblique inverse échappe l'octet qui la suit dans une chaîne '…'.
  void FixerAntislash(bool oui) { antislash_ = oui; }
  bool antislash() const { return antislash_; }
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
  void Epingler(std::uint64_t pos) { epingle_ = pos; }
  void Liberer() { epingle_ = aucune; }
  bool epingle() const { return epingle_ != aucune; }

  // --- Chemins rapides : ils lisent d'un coup ce que les jetons liraient un à un, par les mêmes
  // règles, et ne font rien (faux) dès qu'un octet demande un jeton.

  // Valeurs sans intérêt d'une rangée, d'un coup : leurs octets ordinaires (mots, nombres,
  // chaînes sans saut de ligne, blancs, parenthèses imbriquées), les virgules qui les séparent et
  // les « ),( » entre rangées. `liens[n] >= 0` marque les valeurs n qui prennent part au
  // parcours : on s'arrête juste avant la première (vrai), ou devant tout octet qui demande un
  // jeton (fin de ligne, commentaire, « ; », fin de rangée, fin de la fenêtre : faux). Tient à
  // jour le rang de la valeur, la profondeur, le compte des parenthèses et le dernier octet
  // significatif.
  bool SauterValeurs(const int* liens, std::size_t nbLiens, int& numValeur, int& profondeur, long& nbOuvr, long& nbFerm,
                     char& dernier);
  // Une valeur faite d'une seule chaîne '…' ou "…" sans fin de ligne, tout entière dans la
  // fenêtre et suivie de sa virgule ou de sa parenthèse : [debut, fin) sur la ligne en cours, la
  // lecture reprend au séparateur.
  bool ChaineSurPlace(std::uint64_t& debut, std::uint64_t& fin);
  // La tête qui commence à `debut` (le premier mot, déjà lu) répète `tete` : elle est passée
  // d'un coup, ses fins de ligne et ses CR ayant leurs effets (vrai).
  bool PasserEntete(std::uint64_t debut, const FormeEntete& tete);
  // La tête qui commence à `debut` répète l'une des têtes connues : à chaque « ( » qui peut la
  // finir, `connue(empreinte)` rend l'indice de la tête de cette forme (ou -1) et `forme(k)` sa
  // forme, qui doit se répéter octet par octet. Ne va pas au-delà de `longueurMax` octets ni de
  // la « ( » qui suit VALUES. Rend l'indice de la tête passée, ou -1.
  template <typename Connue, typename Forme>
  int ChercherEntete(std::uint64_t debut, std::size_t longueurMax, Connue connue, Forme forme);
  // Forme de la tête [debut, fin), encore en mémoire ; faux quand elle n'en a pas de sûre (un CR
  // seul, un autre blanc qu'espace, tabulation ou fin de ligne).
  bool DecrireEntete(std::uint64_t debut, std::uint64_t fin, FormeEntete& tete) const;

  std::uint64_t position() const { return pos_; }
  long numLigne() const { return numLigne_; }
  // Ligne où commence le jeton en cours (une chaîne longue encore ouverte), sinon la ligne courante.
  long ligneEnCours() const { return partiel_ != Partiel::aucun ? enCours_.ligne : numLigne_; }
  // Lignes lues jusqu'ici, la ligne commencée comprise.
  long nbLignesLues() const { return numLigne_ - (ligneEntamee_ ? 0 : 1); }
  // Premier octet dont le lexeur a encore besoin (jeton en cours, épingle).
  std::uint64_t retenue() const {
    std::uint64_t r = pos_;
    if (partiel_ != Partiel::aucun && pos_ - enCours_.debut < longueurRetenueMax) r = enCours_.debut;
    return epingle_ < r ? epingle_ : r;
  }
  // Le texte s'arrête sur une ligne commencée (sans fin de ligne) : elle sort avec CR LF. Une
  // ligne faite de CR seuls n'en est pas une.
  bool derniereLigneOuverte() const { return !arrete_ && ligneEntamee_; }
  // Le texte a fini dans une chaîne, un nom cité ou un commentaire /* : la ligne où il commence,
  // 0 sinon.
  long ligneJetonOuvert() const { return ligneJetonOuvert_; }
  // Position du dernier CR écarté de la sortie (ou `aucune`).
  std::uint64_t dernierCREcarte() const { return dernierCR_; }

  // Octets d'un intervalle encore en mémoire (une valeur épinglée, une tête retenue).
  std::string_view Texte(std::uint64_t debut, std::uint64_t fin) const {
    return {entree_.Adresse(debut), static_cast<std::size_t>(fin - debut)};
  }
  std::string_view Texte(const Jeton& j) const { return Texte(j.debut, j.fin); }
  // Les octets d'une valeur déjà lue, encore en mémoire, pour la réécrire sur place à longueur
  // égale ; le lexeur est passé au-delà et ne les relit pas.
  char* OctetsAReecrire(std::uint64_t debut) { return entree_.AdresseEcriture(debut); }
  bool EnMemoire(std::uint64_t pos) const { return pos >= entree_.base(); }
  // Les octets du jeton sont lisibles : il est assez court pour avoir été retenu entier, quelle
  // que soit la taille des blocs lus. Un jeton plus long n'a pas de texte pour le lecteur.
  bool Lisible(const Jeton& j) const { return j.fin - j.debut < longueurRetenueMax && EnMemoire(j.debut); }
  // Le texte du jeton tel qu'il s'écrit : sans les CR seuls qui sortent écartés (`tampon` sert
  // quand il y en a). Vide quand le jeton n'est pas lisible.
  std::string_view TexteLu(const Jeton& j, std::string& tampon) const {
    if (!Lisible(j)) return {};
    return j.avecCR ? SansCRSeuls(Texte(j), tampon) : Texte(j);
  }

  static constexpr std::uint64_t aucune = ~std::uint64_t{0};

  // Classes d'octets du lexeur, pour les règles écrites hors de Lexeur.cpp (terminateurs).
  static bool OctetDeMot(char c);
  // Un blanc de la ligne : ni LF ni octet de jeton (un CR en est un).
  static bool BlancHorsFinDeLigne(char c);

 private:
  // Au-delà, un jeton n'est plus retenu en entier : il reste un jeton, sans texte.
  static constexpr std::uint64_t longueurRetenueMax = 1 << 16;

  enum class Partiel : std::uint8_t { aucun, chaine, dollar, commentaireLigne, commentaireBloc, mot, crochet, champ };

  // Règle des chaînes quotées, appliquée depuis `p` dans le corps : où s'arrêter.
  enum class Arret : std::uint8_t {
    fermee,       // quote fermante : `r` est juste après
    saut,         // LF ou CR à `r`
    echappement,  // barre oblique inverse à `r`, l'octet échappé est un LF, un CR ou hors fenêtre
    bord,         // quote à `r`, dernier octet de la fenêtre : il faut voir le suivant
    fenetre,      // `r` est la fin de la fenêtre
  };
  struct Balayage {
    const char* r;
    Arret arret;
  };
  // Octets où s'arrête le corps d'une chaîne : sa quote, la barre oblique inverse quand elle
  // échappe, LF et CR.
  static OctetsCherches ArretsChaine(char quote, bool echappements) {
    return OctetsCherches(quote, echappements ? '\\' : quote, '\n', '\r');
  }
  // `arrets` : ArretsChaine(quote, echappements), préparés par l'appelant (une fois par rangée
  // sautée).
  static Balayage BalayerChaine(const char* p, const char* fin, char quote, const OctetsCherches& arrets);

  static std::string_view SansCRSeuls(std::string_view texte, std::string& tampon);
  Jeton Emettre(TypeJeton type, std::uint64_t debut, std::uint64_t fin, char octet = 0, bool ferme = true);
  Jeton Attente() { return Jeton{TypeJeton::attente}; }
  Jeton FinTexte();
  void Commencer(TypeJeton type, std::uint64_t debut, char octet, Partiel partiel);
  bool Fin() const { return pos_ >= entree_.fin(); }
  char Octet(std::uint64_t pos) const { return *entree_.Adresse(pos); }
  const char* Adresse(std::uint64_t pos) const { return entree_.Adresse(pos); }
  // Aucun jeton n'est en cours : un chemin rapide peut lire sur place.
  bool Libre() const { return partiel_ == Partiel::aucun && !copie_ && !debutLigne_ && !arrete_; }

  // Règles de lignes, chacune écrite ici seulement.
  // LF à `posLF` hors données : la ligne sort suivie de CR LF, la suivante commence.
  void FinirLigne(std::uint64_t posLF);
  // CR hors données à `pos` : il ne sort pas.
  void EcarterCR(std::uint64_t pos);
  // Le CR à `q` hors données : seul (il disparaît, le jeton continue), celui d'un CR LF (il finit
  // la ligne), ou à voir (l'octet qui le suit n'est pas encore lu).
  enum class SorteCR : std::uint8_t { seul, finDeLigne, aVoir };
  SorteCR Sorte(const char* q, const char* fin) const {
    if (q + 1 == fin) return entree_.finTexte() ? SorteCR::seul : SorteCR::aVoir;
    return q[1] == '\n' ? SorteCR::finDeLigne : SorteCR::seul;
  }
  // LF à `pos_` dans les données d'une chaîne ; faux quand il faut voir l'octet suivant.
  bool SautDansDonnees();
  // Tête de ligne : un Ctrl-Z (après d'éventuels CR écartés) y termine le texte. Faux quand il
  // faut lire plus loin.
  bool VerifierDebutLigne();

  // Reprend le jeton long en cours ; faux quand il faut lire plus loin.
  bool Poursuivre(Jeton& j);
  bool PoursuivreChaine(Jeton& j);
  bool PoursuivreDollar(Jeton& j);
  bool PoursuivreCommentaireLigne(Jeton& j);
  bool PoursuivreCommentaireBloc(Jeton& j);
  bool PoursuivreMot(Jeton& j);
  bool PoursuivreCrochet(Jeton& j);
  bool PoursuivreChamp(Jeton& j);
  bool Finir(Jeton& j, bool ferme = true);
  // « $ » en tête de jeton : longueur du délimiteur $étiquette$ qui ouvre une chaîne dollar, 0
  // quand ce n'en est pas un, -1 quand il faut lire plus loin pour le savoir.
  int Delimiteur() const;
  // Passe d'un coup jusqu'à `fin` un texte déjà lu à l'identique : seuls ses fins de ligne et ses
  // CR, hors de toute chaîne, demandent encore leurs effets.
  void PasserConnu(std::uint64_t fin);
  // Longueur du début de `disponible` qui répète `tete`, 0 sinon ; `finsDeLigne` dit s'il faut
  // encore en appliquer les fins de ligne.
  static std::size_t Repete(std::string_view disponible, const FormeEntete& tete, bool& finsDeLigne);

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
  // Dans les octets de mot `[p, q)`, où le terminateur commence (« END$$ »), `q` s'il n'y est
  // pas ; `aVoir` quand il peut y commencer mais que la fenêtre finit avant lui.
  const char* FinAvantTerminateur(const char* p, const char* q, bool& aVoir) const;
  // Après une fin de ligne passée d'un coup, la ligne qui commence en `p` : la position après ses
  // blancs de tête, ou nul quand elle commence comme GO ou « / ».
  const char* ApresBlancsDeTete(const char* p, const char* fin) const;

  TamponLecture& entree_;
  TamponSortie* sortie_;
  std::uint64_t pos_ = 0;
  std::uint64_t precFin_ = 0;
  std::uint64_t epingle_ = aucune;
  std::uint64_t dernierCR_ = aucune;
  long numLigne_ = 1;
  long ligneJetonOuvert_ = 0;
  bool antislash_ = true;
  bool copie_ = false;
  bool apresTabulation_ = false;  // COPY : le dernier champ était suivi d'une tabulation
  bool debutLigne_ = true;
  bool ligneEntamee_ = false;  // la ligne en cours a un octet autre qu'un CR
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
  bool donnees_ = false;  // sauts de ligne et CR du jeton en cours gardés comme données
  bool echappe_ = false;
  bool crAvant_ = false;    // le dernier octet passé des données est un CR
  std::string delimiteur_;  // « $étiquette$ » de la chaîne dollar en cours
};

// Sur le chemin de chaque valeur : mis en ligne chez chacun de leurs appelants.

[[gnu::always_inline]] inline Lexeur::Balayage Lexeur::BalayerChaine(const char* p, const char* fin, char q,
                                                                     const OctetsCherches& arrets) {
  for (;;) {
    const char* r = arrets.Prochain(p, fin);
    if (r == fin) return {r, Arret::fenetre};
    const char c = *r;
    if (c == '\n' || c == '\r') return {r, Arret::saut};
    if (c == q) {
      // Une quote doublée est un octet de la chaîne, qui continue.
      if (r + 1 == fin) return {r, Arret::bord};
      if (r[1] == q) {
        p = r + 2;
        continue;
      }
      return {r + 1, Arret::fermee};
    }
    // L'octet qui suit la barre oblique inverse est pris tel quel, sauf une fin de ligne.
    if (r + 1 == fin || r[1] == '\n' || r[1] == '\r') return {r, Arret::echappement};
    p = r + 2;
  }
}

template <typename Connue, typename Forme>
int Lexeur::ChercherEntete(std::uint64_t debut, std::size_t longueurMax, Connue connue, Forme forme) {
  if (!Libre() || !EnMemoire(debut)) return -1;
  const char* const p0 = Adresse(debut);
  const std::size_t n = std::min<std::uint64_t>(entree_.fin() - debut, longueurMax);
  EmpreinteForme empreinte;
  bool blanc = false;
  std::uint64_t fin8 = 0;  // les huit derniers octets de la forme, en majuscules ASCII
  for (std::size_t i = 0; i < n; ++i) {
    const char c = p0[i];
    if (c == ' ' || c == '\t' || c == '\n' || (c == '\r' && i + 1 < n && p0[i + 1] == '\n')) {
      if (!blanc) {
        empreinte.Ajouter(' ');
        fin8 = fin8 << 8 | ' ';
      }
      blanc = true;
      continue;
    }
    // Ce qu'une tête connue ne contient pas : un autre blanc, une chaîne, un commentaire.
    if (static_cast<unsigned char>(c) <= ' ' || c == '\'') return -1;
    if ((c == '-' || c == '/') && i + 1 < n && p0[i + 1] == (c == '-' ? '-' : '*')) return -1;
    blanc = false;
    empreinte.Ajouter(c);
    fin8 = fin8 << 8 | static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (c != '(') continue;
    const int k = connue(empreinte.valeur);
    if (k >= 0 && PasserEntete(debut, forme(k))) return k;
    // « VALUES ( » ou « VALUES( » : la tête finit là.
    if ((fin8 & 0xFFFFFFFFFFFFFF) == 0x56414C55455328 || fin8 == 0x56414C5545532028) return -1;
  }
  return -1;
}

inline bool Lexeur::PasserEntete(std::uint64_t debut, const FormeEntete& tete) {
  if (!Libre() || !EnMemoire(debut)) return false;
  bool finsDeLigne = true;
  const std::size_t longueur = Repete(Texte(debut, entree_.fin()), tete, finsDeLigne);
  if (longueur == 0) return false;
  if (finsDeLigne)
    PasserConnu(debut + longueur);
  else
    pos_ = precFin_ = debut + longueur;
  return true;
}

inline bool Lexeur::ChaineSurPlace(std::uint64_t& debut, std::uint64_t& fin) {
  if (!Libre()) return false;
  const char* const p = Adresse(pos_);
  const char* const f = Adresse(entree_.fin());
  const char* q = p;
  while (q < f && *q == ' ') ++q;
  if (q >= f || (*q != '\'' && *q != '"')) return false;
  const Balayage b = BalayerChaine(q + 1, f, *q, ArretsChaine(*q, *q == '\'' && antislash_));
  if (b.arret != Arret::fermee || b.r >= f || (*b.r != ',' && *b.r != ')')) return false;
  debut = pos_ + static_cast<std::uint64_t>(q - p);
  fin = pos_ + static_cast<std::uint64_t>(b.r - p);
  pos_ = precFin_ = fin;
  return true;
}

}  // namespace morvelle
