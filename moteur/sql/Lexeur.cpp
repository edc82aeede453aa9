#include "moteur/sql/Lexeur.h"

#include <array>
#include <cstring>
#include <string_view>

#include "moteur/texte/RechercheOctets.h"
#include "moteur/texte/TamponSortie.h"

namespace morvelle {

namespace {

constexpr char ctrlZ = 26;
// Une étiquette de chaîne dollar est un identifiant : au-delà, « $… » n'en est pas une.
constexpr std::ptrdiff_t longueurEtiquetteMax = 64;

enum Classe : std::uint8_t {
  cBlanc,
  cCR,
  cLF,
  cMot,
  cDollar,
  cApostrophe,
  cGuillemet,
  cCrochet,
  cTiret,
  cBarre,
  cAutre
};

constexpr bool Lettre(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 128; }

constexpr std::array<std::uint8_t, 256> TableClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t k = cAutre;
    if (c <= 32) k = cBlanc;
    if (Lettre(c) || (c >= '0' && c <= '9')) k = cMot;
    t[c] = k;
  }
  t['\r'] = cCR;
  t['\n'] = cLF;
  t['$'] = cDollar;
  t['\''] = cApostrophe;
  t['"'] = cGuillemet;
  t['`'] = cGuillemet;
  t['['] = cCrochet;
  t['-'] = cTiret;
  t['/'] = cBarre;
  return t;
}

constexpr std::array<std::uint8_t, 256> classes = TableClasses();

// « $ » est un octet de mot, sauf en tête d'un jeton où il peut ouvrir une chaîne dollar.
constexpr std::array<bool, 256> TableMot() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = classes[c] == cMot || c == '$';
  return t;
}
constexpr std::array<bool, 256> octetsDeMot = TableMot();

inline std::uint8_t ClasseDe(char c) { return classes[static_cast<unsigned char>(c)]; }
inline bool EstMot(char c) { return octetsDeMot[static_cast<unsigned char>(c)]; }
inline bool DebutEtiquette(char c) { return Lettre(static_cast<unsigned char>(c)); }
inline bool DansEtiquette(char c) { return ClasseDe(c) == cMot; }

constexpr bool BlancDeMiseEnPage(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Octets qu'une valeur sautée traite un à un ; tous les autres (lettres, chiffres, blancs
// ordinaires, ponctuation sans rôle) passent en bloc.
constexpr std::array<bool, 256> TableSpeciaux() {
  std::array<bool, 256> t{};
  for (unsigned char c : std::string_view("'(),;]-\n\r\"`[/$")) t[c] = true;
  return t;
}
constexpr std::array<bool, 256> speciaux = TableSpeciaux();

// Longueur du début de `texte` qui répète `forme` (une tête où chaque suite de blancs est réduite
// à une espace) à la mise en page près : une espace de la forme y vaut une suite de blancs, fins
// de ligne comprises, et rien d'autre ne diffère. 0 quand il ne la répète pas.
std::size_t Repetition(std::string_view texte, std::string_view forme) {
  // Octet par octet : une tête qui ne répète pas la forme s'en écarte le plus souvent tôt.
  const char* t = texte.data();
  const char* const finTexte = t + texte.size();
  for (const char c : forme) {
    if (t >= finTexte) return 0;
    if (c == ' ') {
      // Un CR seul n'est pas un blanc : il disparaît et colle ce qui l'entoure.
      const auto blanc = [&] { return BlancDeMiseEnPage(*t) && (*t != '\r' || (t + 1 < finTexte && t[1] == '\n')); };
      if (!blanc()) return 0;
      while (t < finTexte && blanc()) ++t;
    } else {
      if (*t != c) return 0;
      ++t;
    }
  }
  return static_cast<std::size_t>(t - texte.data());
}

bool AvecFinDeLigne(std::string_view texte) {
  const char* fin = texte.data() + texte.size();
  return ProchainParmi(texte.data(), fin, '\n', '\r', '\n', '\r') != fin;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Règles

bool Lexeur::OctetDeMot(char c) { return EstMot(c); }

bool Lexeur::BlancHorsFinDeLigne(char c) {
  const std::uint8_t k = ClasseDe(c);
  return k == cBlanc || k == cCR;
}

void Lexeur::FinirLigne(std::uint64_t posLF) {
  if (sortie_ != nullptr) sortie_->FinLigne(posLF, false);
  ++numLigne_;
  debutLigne_ = true;
  ligneEntamee_ = false;
}

void Lexeur::EcarterCR(std::uint64_t pos) {
  if (sortie_ != nullptr) sortie_->Ecarter(pos);
  dernierCR_ = pos;
}

bool Lexeur::SautDansDonnees() {
  const std::uint64_t lf = pos_;
  // Un saut de ligne dans une chaîne est une donnée, sauf le dernier du texte, qui n'a rien
  // après lui : il finit la dernière ligne.
  if (lf + 1 >= entree_.fin() && !entree_.finTexte()) return false;
  const bool dernier = lf + 1 >= entree_.fin() || Octet(lf + 1) == ctrlZ;
  if (dernier && sortie_ != nullptr) sortie_->FinLigne(lf, crAvant_);
  ++pos_;
  ++numLigne_;
  ligneEntamee_ = crAvant_ = false;
  if (dernier && !Fin()) {
    if (sortie_ != nullptr) sortie_->Arreter(pos_);
    arrete_ = true;
  }
  return true;
}

bool Lexeur::VerifierDebutLigne() {
  for (;;) {
    if (Fin()) return entree_.finTexte();
    const char c = Octet(pos_);
    if (c == '\r') {
      // Un CR écarté ne compte pas : « \r » puis Ctrl-Z est une fin du texte, comme Ctrl-Z seul.
      EcarterCR(pos_);
      ++pos_;
      continue;
    }
    if (c == ctrlZ) {
      if (sortie_ != nullptr) sortie_->Arreter(pos_);
      arrete_ = true;
    } else {
      ligneEntamee_ = true;
    }
    debutLigne_ = false;
    return true;
  }
}

// ---------------------------------------------------------------------------------------------
// Jetons

Jeton Lexeur::Emettre(TypeJeton type, std::uint64_t debut, std::uint64_t fin, char octet, bool ferme) {
  Jeton j;
  j.type = type;
  j.octet = octet;
  j.ferme = ferme;
  j.colle = debut == precFin_;
  j.debut = debut;
  j.fin = fin;
  j.ligne = numLigne_;
  precFin_ = fin;
  return j;
}

// Sets fini_, so later calls of Suivant give the same empty token at pos_ again.
Jeton Lexeur::FinTexte() {
  fini_ = true;
  Jeton j;
  j.type = TypeJeton::finTexte;
  j.debut = j.fin = pos_;
  j.ligne = numLigne_;
  return j;
}

void Lexeur::Commencer(TypeJeton type, std::uint64_t debut, char octet, Partiel partiel) {
  enCours_ = Jeton{};
  enCours_.type = type;
  enCours_.octet = octet;
  enCours_.debut = debut;
  enCours_.ligne = numLigne_;
  enCours_.colle = debut == precFin_;
  partiel_ = partiel;
}

bool Lexeur::Finir(Jeton& j, bool ferme) {
  // Un nom entre crochets s'arrête ouvert à sa fin de ligne ; tout autre jeton seulement à la fin
  // du texte.
  if (!ferme && enCours_.type != TypeJeton::crochet) ligneJetonOuvert_ = enCours_.ligne;
  j = enCours_;
  j.fin = pos_;
  j.ferme = ferme;
  precFin_ = pos_;
  partiel_ = Partiel::aucun;
  return true;
}

int Lexeur::Delimiteur() const {
  const char* const p = Adresse(pos_);
  const char* const fin = Adresse(entree_.fin());
  const char* q = p + 1;
  if (q < fin && DebutEtiquette(*q)) {
    ++q;
    while (q < fin && DansEtiquette(*q) && q - p <= longueurEtiquetteMax) ++q;
  }
  if (q - p > longueurEtiquetteMax) return 0;
  if (q == fin) return entree_.finTexte() ? 0 : -1;
  return *q == '$' ? static_cast<int>(q + 1 - p) : 0;
}

Jeton Lexeur::Suivant() {
  if (fini_ || arrete_) return FinTexte();
  if (partiel_ != Partiel::aucun) {
    Jeton j;
    if (!Poursuivre(j)) return arrete_ ? FinTexte() : Attente();
    return j;
  }
  if (copie_) return SuivantCopie();
  for (;;) {
    if (debutLigne_) {
      if (!VerifierDebutLigne()) return Attente();
      if (arrete_) return FinTexte();
      CommencerLigne();
    }
    if (Fin()) {
      if (entree_.finTexte()) return FinTexte();
      return Attente();
    }
    const std::uint64_t debut = pos_;
    const char c = Octet(pos_);
    if (PeutTerminer(c)) {
      Jeton j;
      if (LireTerminateur(j)) return j;
    }
    switch (ClasseDe(c)) {
      case cBlanc:
        ++pos_;
        continue;
      case cCR:
        EcarterCR(pos_);
        ++pos_;
        continue;
      case cLF: {
        const Jeton j = Emettre(TypeJeton::finLigne, debut, debut + 1);
        FinirLigne(pos_);
        ++pos_;
        return j;
      }
      case cDollar: {
        // $$ ou $étiquette$ ouvre une chaîne opaque ; « $1 » et « $ » seul sont des mots.
        const int n = Delimiteur();
        if (n < 0) return Attente();
        if (n > 0) {
          delimiteur_.assign(Adresse(pos_), static_cast<std::size_t>(n));
          Commencer(TypeJeton::chaine, debut, '$', Partiel::dollar);
          crAvant_ = false;
          pos_ += static_cast<std::uint64_t>(n);
          break;
        }
        Commencer(TypeJeton::mot, debut, 0, Partiel::mot);
        ++pos_;
        break;
      }
      case cMot: {
        // Le cas ordinaire, un mot tout entier dans la fenêtre et sans CR, se lit ici.
        const char* const p = Adresse(pos_);
        const char* const fin = Adresse(entree_.fin());
        const char* q = p + 1;
        while (q < fin && EstMot(*q)) ++q;
        if (q < fin && *q != '\r') {
          // « END$$ » : le terminateur qui commence dans le mot le finit.
          bool aVoir = false;
          const char* const t = terminateurDansMot_ ? FinAvantTerminateur(p + 1, q, aVoir) : q;
          if (!aVoir) {
            pos_ += static_cast<std::uint64_t>(t - p);
            return Emettre(TypeJeton::mot, debut, pos_);
          }
        }
        Commencer(TypeJeton::mot, debut, 0, Partiel::mot);
        ++pos_;
        break;
      }
      case cApostrophe:
      case cGuillemet:
        Commencer(c == '\'' ? TypeJeton::chaine : TypeJeton::cite, debut, c, Partiel::chaine);
        quote_ = c;
        // En MySQL, "…" est une chaîne comme '…' : la barre oblique inverse y échappe aussi
        // (mydumper écrit « "a\"b" ») ; `…` est un nom, sans échappement.
        echappements_ = antislash_ && c != '`';
        // '…' et "…" (une chaîne en MySQL) sont des données ; `…` est un nom.
        donnees_ = c != '`';
        echappe_ = crAvant_ = false;
        ++pos_;
        break;
      case cCrochet:
        Commencer(TypeJeton::crochet, debut, '[', Partiel::crochet);
        ++pos_;
        break;
      case cTiret:
      case cBarre: {
        if (pos_ + 1 >= entree_.fin() && !entree_.finTexte()) return Attente();
        const char suivant = pos_ + 1 < entree_.fin() ? Octet(pos_ + 1) : 0;
        if ((c == '-' && suivant == '-') || (c == '/' && suivant == '*')) {
          Commencer(TypeJeton::commentaire, debut, c == '-' ? '-' : '*',
                    c == '-' ? Partiel::commentaireLigne : Partiel::commentaireBloc);
          pos_ += 2;
          break;
        }
        ++pos_;
        return Emettre(TypeJeton::ponctuation, debut, pos_, c);
      }
      default:
        ++pos_;
        return Emettre(TypePonctuation(c), debut, pos_, c);
    }
    Jeton j;
    if (!Poursuivre(j)) return arrete_ ? FinTexte() : Attente();
    return j;
  }
}

bool Lexeur::Poursuivre(Jeton& j) {
  bool fini = false;
  switch (partiel_) {
    case Partiel::chaine:
      fini = PoursuivreChaine(j);
      break;
    case Partiel::dollar:
      fini = PoursuivreDollar(j);
      break;
    case Partiel::commentaireLigne:
      fini = PoursuivreCommentaireLigne(j);
      break;
    case Partiel::commentaireBloc:
      fini = PoursuivreCommentaireBloc(j);
      break;
    case Partiel::mot:
      fini = PoursuivreMot(j);
      break;
    case Partiel::crochet:
      fini = PoursuivreCrochet(j);
      break;
    case Partiel::champ:
      fini = PoursuivreChamp(j);
      break;
    case Partiel::aucun:
      break;
  }
  // Le texte s'arrête dans le jeton (Ctrl-Z en tête de ligne) : il finit là, non refermé.
  if (!fini && arrete_) fini = Finir(j, false);
  return fini;
}

bool Lexeur::PoursuivreChaine(Jeton& j) {
  for (;;) {
    if (arrete_) return false;
    if (debutLigne_) {
      if (!VerifierDebutLigne()) return false;
      if (arrete_) return false;
    }
    if (Fin()) {
      if (!entree_.finTexte()) return false;
      return Finir(j, false);  // chaîne ouverte jusqu'à la fin du texte
    }
    const char* const p = Adresse(pos_);
    const char* const fin = Adresse(entree_.fin());
    const char c = *p;
    if (echappe_ || c == '\n' || c == '\r') {
      // L'octet échappé est le prochain octet du texte de la ligne : le saut de ligne, et le CR
      // qu'on écarte ou qui précède un LF, n'en sont pas.
      if (c == '\n') {
        enCours_.sautOuCR = true;
        if (donnees_) {
          if (!SautDansDonnees()) return false;
        } else {
          FinirLigne(pos_);
          ++pos_;
        }
        continue;
      }
      if (c == '\r') {
        enCours_.sautOuCR = true;
        if (!donnees_) {
          EcarterCR(pos_);
          enCours_.avecCR = true;
          ++pos_;
          continue;
        }
        if (echappe_) {
          if (p + 1 == fin && !entree_.finTexte()) return false;
          if (p + 1 < fin && p[1] == '\n') {
            ++pos_;
            crAvant_ = true;
            continue;
          }
        } else {
          ++pos_;
          crAvant_ = true;
          continue;
        }
      }
      ++pos_;
      echappe_ = crAvant_ = false;
      ligneEntamee_ = true;
      continue;
    }
    const Balayage b = BalayerChaine(p, fin, quote_, ArretsChaine(quote_, echappements_));
    if (b.r > p) {
      ligneEntamee_ = true;
      crAvant_ = false;
    }
    pos_ += static_cast<std::uint64_t>(b.r - p);
    switch (b.arret) {
      case Arret::fermee:
        return Finir(j);
      case Arret::bord:
        if (!entree_.finTexte()) return false;
        ++pos_;
        return Finir(j);  // la quote du dernier octet du texte ferme la chaîne
      case Arret::echappement:
        ++pos_;
        echappe_ = true;
        break;
      case Arret::saut:
      case Arret::fenetre:
        break;
    }
  }
}

bool Lexeur::PoursuivreDollar(Jeton& j) {
  const std::size_t n = delimiteur_.size();
  for (;;) {
    if (arrete_) return false;
    if (Fin()) {
      if (!entree_.finTexte()) return false;
      return Finir(j, false);
    }
    const char* const p = Adresse(pos_);
    const char* const fin = Adresse(entree_.fin());
    const char* const r = ProchainParmi(p, fin, '$', '\n', '\r', '$');
    if (r > p) {
      ligneEntamee_ = true;
      crAvant_ = false;
    }
    pos_ += static_cast<std::uint64_t>(r - p);
    if (r == fin) continue;
    if (*r == '\n') {
      enCours_.sautOuCR = true;
      if (!SautDansDonnees()) return false;
      continue;
    }
    if (*r == '\r') {
      enCours_.sautOuCR = true;
      ++pos_;
      crAvant_ = true;
      continue;
    }
    if (static_cast<std::size_t>(fin - r) < n) {
      if (!entree_.finTexte()) return false;
    } else if (std::memcmp(r, delimiteur_.data(), n) == 0) {
      pos_ += n;
      return Finir(j);
    }
    ++pos_;
    ligneEntamee_ = true;
    crAvant_ = false;
  }
}

bool Lexeur::PoursuivreCommentaireLigne(Jeton& j) {
  for (;;) {
    if (Fin() && !entree_.finTexte()) return false;
    const char* const p = Adresse(pos_);
    const char* const fin = Adresse(entree_.fin());
    const char* const r = ProchainParmi(p, fin, '\n', '\r', '\n', '\r');
    pos_ += static_cast<std::uint64_t>(r - p);
    if (r == fin) {
      if (!entree_.finTexte()) return false;
    } else if (*r == '\r') {
      EcarterCR(pos_);
      enCours_.avecCR = enCours_.sautOuCR = true;
      ++pos_;
      continue;
    }
    // Le LF n'est pas au commentaire : il vient ensuite comme fin de ligne.
    return Finir(j);
  }
}

bool Lexeur::PoursuivreCommentaireBloc(Jeton& j) {
  for (;;) {
    if (debutLigne_) {
      if (!VerifierDebutLigne()) return false;
      if (arrete_) return false;
    }
    if (Fin()) {
      if (!entree_.finTexte()) return false;
      return Finir(j, false);
    }
    const char* const p = Adresse(pos_);
    const char* const fin = Adresse(entree_.fin());
    const char* const r = ProchainParmi(p, fin, '*', '\n', '\r', '*');
    pos_ += static_cast<std::uint64_t>(r - p);
    if (r == fin) continue;
    if (*r == '*') {
      if (pos_ + 1 >= entree_.fin() && !entree_.finTexte()) return false;
      if (pos_ + 1 < entree_.fin() && Octet(pos_ + 1) == '/') {
        pos_ += 2;
        return Finir(j);
      }
      ++pos_;
      continue;
    }
    enCours_.sautOuCR = true;
    if (*r == '\n') {
      FinirLigne(pos_);
    } else {
      EcarterCR(pos_);
      enCours_.avecCR = true;
    }
    ++pos_;
  }
}

bool Lexeur::PoursuivreMot(Jeton& j) {
  // Un CR seul n'est ni dans la ligne ni une fin de ligne : « da\r\rte » est le mot « date ».
  const char* const p = Adresse(pos_);
  const char* const fin = Adresse(entree_.fin());
  const char* q = p;
  bool fini = true;
  for (;;) {
    while (q < fin && EstMot(*q)) ++q;
    if (q == fin) {
      fini = entree_.finTexte();
      break;
    }
    if (*q != '\r') break;
    const char* r = q;
    while (r < fin && *r == '\r') ++r;
    if (r == fin && !entree_.finTexte()) {
      fini = false;
      break;
    }
    if (r == fin || !EstMot(*r)) break;
    for (const char* x = q; x < r; ++x) EcarterCR(pos_ + static_cast<std::uint64_t>(x - p));
    enCours_.avecCR = enCours_.sautOuCR = true;
    q = r;
  }
  if (terminateurDansMot_) {
    bool aVoir = false;
    const char* const t = FinAvantTerminateur(p, q, aVoir);
    if (t != q) {
      q = t;
      fini = !aVoir;
    }
  }
  pos_ += static_cast<std::uint64_t>(q - p);
  return fini && Finir(j);
}

bool Lexeur::PoursuivreCrochet(Jeton& j) {
  // Sans saut de ligne : un « [ » isolé ne doit pas avaler la suite du script. « ]] » est un « ] »
  // du nom.
  const char* const p = Adresse(pos_);
  const char* const fin = Adresse(entree_.fin());
  const char* q = p;
  bool fini = true;
  bool ferme = false;
  for (;;) {
    q = ProchainParmi(q, fin, ']', '\n', '\r', ']');
    if (q == fin) {
      fini = entree_.finTexte();
      break;
    }
    if (*q == '\n') break;
    if (*q == ']') {
      if (q + 1 == fin && !entree_.finTexte()) {
        fini = false;
        break;
      }
      if (q + 1 < fin && q[1] == ']') {
        q += 2;
        continue;
      }
      ferme = true;
      ++q;
      break;
    }
    // Un CR seul n'y compte pas ; le CR d'un CR LF finit le nom, comme le LF.
    const SorteCR sorte = Sorte(q, fin);
    if (sorte == SorteCR::aVoir) {
      fini = false;
      break;
    }
    if (sorte == SorteCR::finDeLigne) break;
    EcarterCR(pos_ + static_cast<std::uint64_t>(q - p));
    enCours_.avecCR = enCours_.sautOuCR = true;
    ++q;
  }
  pos_ += static_cast<std::uint64_t>(q - p);
  return fini && Finir(j, ferme);
}

bool Lexeur::PoursuivreChamp(Jeton& j) {
  // Un champ va jusqu'à la tabulation ou la fin de ligne ; ses CR restent dans son texte (et
  // sortent écartés) : la conversion n'y voit pas une date.
  const char* const p = Adresse(pos_);
  const char* const fin = Adresse(entree_.fin());
  const char* q = p;
  bool fini = true;
  for (;;) {
    q = ProchainParmi(q, fin, '\t', '\n', '\r', '\t');
    if (q == fin) {
      fini = entree_.finTexte();
      break;
    }
    if (*q != '\r') break;
    // Le CR d'un CR LF finit le champ, comme le LF.
    const SorteCR sorte = Sorte(q, fin);
    if (sorte == SorteCR::aVoir) {
      fini = false;
      break;
    }
    if (sorte == SorteCR::finDeLigne) break;
    EcarterCR(pos_ + static_cast<std::uint64_t>(q - p));
    enCours_.sautOuCR = true;
    ++q;
  }
  pos_ += static_cast<std::uint64_t>(q - p);
  if (!fini) return false;
  const bool tab = q < fin && *q == '\t';
  apresTabulation_ = tab;
  Finir(j);
  if (tab) {
    j.octet = '\t';
    ++pos_;
  }
  return true;
}

Jeton Lexeur::SuivantCopie() {
  for (;;) {
    if (debutLigne_) {
      if (!VerifierDebutLigne()) return Attente();
      if (arrete_) return FinTexte();
      // « \. » seul sur sa ligne termine le bloc.
      if (pos_ + 2 >= entree_.fin() && !entree_.finTexte()) {
        debutLigne_ = true;
        return Attente();
      }
      if (pos_ + 1 < entree_.fin() && Octet(pos_) == '\\' && Octet(pos_ + 1) == '.') {
        const char apres = pos_ + 2 < entree_.fin() ? Octet(pos_ + 2) : '\n';
        if (apres == '\n' || apres == '\r') {
          copie_ = false;
          const std::uint64_t debut = pos_;
          pos_ += 2;
          return Emettre(TypeJeton::finCopie, debut, pos_);
        }
      }
    }
    if (Fin() && !entree_.finTexte()) return Attente();
    // Une tabulation en fin de ligne est suivie d'un champ vide.
    if (apresTabulation_ && (Fin() || Octet(pos_) == '\n' || Octet(pos_) == '\r')) {
      apresTabulation_ = false;
      return Emettre(TypeJeton::champ, pos_, pos_, 0);
    }
    if (Fin()) return FinTexte();
    const std::uint64_t debut = pos_;
    const char c = Octet(pos_);
    if (c == '\n') {
      const Jeton j = Emettre(TypeJeton::finLigne, debut, debut + 1);
      FinirLigne(pos_);
      ++pos_;
      return j;
    }
    if (c == '\r') {
      EcarterCR(pos_);
      ++pos_;
      continue;
    }
    Commencer(TypeJeton::champ, debut, 0, Partiel::champ);
    Jeton j;
    if (!Poursuivre(j)) return Attente();
    return j;
  }
}

std::string_view Lexeur::SansCRSeuls(std::string_view texte, std::string& tampon) {
  tampon.clear();
  for (std::size_t i = 0; i < texte.size(); ++i)
    if (texte[i] != '\r' || (i + 1 < texte.size() && texte[i + 1] == '\n')) tampon.push_back(texte[i]);
  return tampon;
}

// ---------------------------------------------------------------------------------------------
// Chemins rapides

bool Lexeur::SauterValeurs(const int* liens, std::size_t nbLiens, int& numValeur, int& profondeur, long& nbOuvr,
                           long& nbFerm, char& dernier) {
  if (!Libre()) return false;
  // Un autre terminateur se cherche jeton par jeton, une commande au premier jeton de la ligne.
  if (veille_) return false;
  const char* const base = Adresse(pos_);
  const char* p = base;
  const char* const fin = Adresse(entree_.fin());
  const auto position = [&](const char* x) { return pos_ + static_cast<std::uint64_t>(x - base); };
  // Lu une fois : les écritures par `dernier` pourraient sinon le toucher.
  const OctetsCherches arretsChaine = ArretsChaine('\'', antislash_);
  // Une valeur qui commence prend part au parcours : on s'arrête là, juste après son séparateur.
  const auto valeurDate = [&] {
    const auto n = static_cast<std::size_t>(numValeur);
    return n < nbLiens && liens[n] >= 0;
  };
  bool dateSuit = false;
  for (;;) {
    const char* debutSuite = p;
    while (p < fin && !speciaux[static_cast<unsigned char>(*p)]) ++p;
    for (const char* x = p; x > debutSuite; --x)
      if (static_cast<unsigned char>(x[-1]) > ' ') {
        dernier = 'x';
        break;
      }
    if (p >= fin) {
      // Un mot coupé par la fin de la fenêtre se relit entier : le « $ » qui peut le continuer
      // n'ouvrira pas de chaîne.
      while (p > base && EstMot(p[-1])) --p;
      break;
    }
    const char c = *p;
    if (c == '\'') {
      // Une chaîne entière dans la fenêtre, sans saut de ligne ni CR ; sinon le jeton ordinaire
      // la lira.
      const Balayage b = BalayerChaine(p + 1, fin, '\'', arretsChaine);
      if (b.arret != Arret::fermee) break;
      p = b.r;
      dernier = 'x';
      continue;
    }
    if (c == ',') {
      ++p;
      dernier = ',';
      if (profondeur > 0) continue;
      ++numValeur;
      if (valeurDate()) {
        dateSuit = true;
        break;
      }
      continue;
    }
    if (c == ')') {
      if (profondeur == 0) {
        // « ),( » : la rangée suivante commence, ses valeurs se numérotent depuis 1.
        if (fin - p < 3 || p[1] != ',' || p[2] != '(') break;
        p += 3;
        ++nbFerm;
        ++nbOuvr;
        dernier = '(';
        numValeur = 1;
        if (valeurDate()) {
          dateSuit = true;
          break;
        }
        continue;
      }
      --profondeur;
      ++nbFerm;
      ++p;
      dernier = ')';
      continue;
    }
    if (c == '(') {
      ++profondeur;
      ++nbOuvr;
      ++p;
      dernier = '(';
      continue;
    }
    if (c == '-' && p + 1 < fin && p[1] != '-') {
      ++p;
      dernier = 'x';
      continue;
    }
    if (c == '$') {
      // Dans un mot, un octet ordinaire ; en tête, peut-être une chaîne dollar.
      if (p == base || !EstMot(p[-1])) break;
      ++p;
      continue;
    }
    if ((c == '\n' || c == '\r') && nbOuvr > nbFerm && dernier != ';') {
      // Dans une rangée ouverte, une fin de ligne qui ne suit pas un « ; » ne peut finir
      // l'instruction : elle passe ici, sauf quand la ligne suivante commence par un CR ou un
      // Ctrl-Z, ou hors de la fenêtre.
      if (c == '\r') {
        EcarterCR(position(p));
        ++p;
        continue;
      }
      FinirLigne(position(p));
      dernier = 0;
      ++p;
      if (p >= fin || *p == '\r' || *p == ctrlZ) break;
      // La ligne qui peut être GO ou « / » se lit en jetons.
      const char* const q = ApresBlancsDeTete(p, fin);
      if (q == nullptr) break;
      p = q;
      debutLigne_ = false;
      ligneEntamee_ = true;
      continue;
    }
    break;
  }
  if (p > base) {
    pos_ = position(p);
    precFin_ = pos_;
  }
  return dateSuit;
}

void Lexeur::PasserConnu(std::uint64_t fin) {
  const char* const base = Adresse(pos_);
  const char* p = base;
  const char* const f = Adresse(fin);
  for (;;) {
    const char* r = ProchainParmi(p, f, '\n', '\r', '\n', '\r');
    if (r == f) break;
    const std::uint64_t position = pos_ + static_cast<std::uint64_t>(r - base);
    if (*r == '\r')
      EcarterCR(position);
    else
      FinirLigne(position);
    p = r + 1;
  }
  pos_ = precFin_ = fin;
  // La tête reprise finit par sa « ( », sur la ligne en cours.
  debutLigne_ = false;
  ligneEntamee_ = true;
}

std::size_t Lexeur::Repete(std::string_view disponible, const FormeEntete& tete, bool& finsDeLigne) {
  // Le plus souvent la tête est répétée à l'octet près ; sinon, à la mise en page près.
  if (disponible.size() >= tete.exacte.size() &&
      std::memcmp(disponible.data(), tete.exacte.data(), tete.exacte.size()) == 0) {
    finsDeLigne = tete.finsDeLigne;
    return tete.exacte.size();
  }
  finsDeLigne = true;
  return Repetition(disponible, tete.forme);
}

bool Lexeur::DecrireEntete(std::uint64_t debut, std::uint64_t fin, FormeEntete& tete) const {
  if (!EnMemoire(debut)) return false;
  const std::string_view octets = Texte(debut, fin);
  tete.exacte = octets;
  tete.finsDeLigne = AvecFinDeLigne(octets);
  tete.forme.clear();
  bool blanc = false;
  for (std::size_t i = 0; i < octets.size(); ++i) {
    const char c = octets[i];
    if (c == '\r' && (i + 1 >= octets.size() || octets[i + 1] != '\n')) return false;  // CR seul
    if (BlancDeMiseEnPage(c)) {
      if (!blanc) tete.forme.push_back(' ');
      blanc = true;
      continue;
    }
    if (static_cast<unsigned char>(c) <= ' ') return false;  // autre blanc
    blanc = false;
    tete.forme.push_back(c);
  }
  EmpreinteForme empreinte;
  for (const char c : tete.forme) empreinte.Ajouter(c);
  tete.empreinte = empreinte.valeur;
  return true;
}

}  // namespace morvelle
