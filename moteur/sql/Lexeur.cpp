#include "moteur/sql/Lexeur.h"

#include <array>
#include <string_view>

#include "moteur/texte/RechercheOctets.h"
#include "moteur/texte/TamponSortie.h"

namespace morvelle {

namespace {

constexpr char ctrlZ = 26;

enum Classe : std::uint8_t { cBlanc, cCR, cLF, cMot, cApostrophe, cGuillemet, cCrochet, cTiret, cBarre, cAutre };

constexpr std::array<std::uint8_t, 256> TableClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t k = cAutre;
    if (c <= 32) k = cBlanc;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c >= 128)
      k = cMot;
    t[c] = k;
  }
  t['\r'] = cCR;
  t['\n'] = cLF;
  t['\''] = cApostrophe;
  t['"'] = cGuillemet;
  t['`'] = cGuillemet;
  t['['] = cCrochet;
  t['-'] = cTiret;
  t['/'] = cBarre;
  return t;
}

constexpr std::array<std::uint8_t, 256> classes = TableClasses();

inline std::uint8_t ClasseDe(char c) { return classes[static_cast<unsigned char>(c)]; }

}  // namespace

Jeton Lexeur::Emettre(TypeJeton type, std::uint64_t debut, std::uint64_t fin, char octet, bool ferme) {
  Jeton j;
  j.type = type;
  j.octet = octet;
  j.ferme = ferme;
  j.colle = debut == precFin_;
  j.debut = debut;
  j.fin = fin;
  precFin_ = fin;
  return j;
}

void Lexeur::EcarterCR(std::uint64_t debut, const char* p, const char* fin) {
  if (sortie_ == nullptr) return;
  for (const char* x = p; x < fin; ++x)
    if (*x == '\r') sortie_->Ecarter(debut + static_cast<std::uint64_t>(x - p));
}

Jeton Lexeur::FinTexte() {
  fini_ = true;
  Jeton j;
  j.type = TypeJeton::finTexte;
  j.debut = j.fin = pos_;
  j.ligne = numLigne_;
  return j;
}

void Lexeur::CompterLigne(std::uint64_t posLF) {
  ++numLigne_;
  debutLignePos_ = posLF + 1;
  debutLigne_ = true;
}

bool Lexeur::VerifierDebutLigne() {
  for (;;) {
    if (Fin()) return entree_.finTexte();
    const char c = Octet(pos_);
    if (c == '\r') {
      // Un CR écarté ne compte pas : « \r » puis Ctrl-Z est une fin du texte, comme Ctrl-Z seul.
      if (sortie_ != nullptr) sortie_->Ecarter(pos_);
      ++pos_;
      continue;
    }
    if (c == ctrlZ) {
      if (sortie_ != nullptr) sortie_->Arreter(pos_);
      arrete_ = true;
    }
    debutLigne_ = false;
    return true;
  }
}

bool Lexeur::SautDeLigne(bool donnee) {
  const std::uint64_t lf = pos_;
  if (donnee) {
    // Un saut de ligne dans une chaîne est une donnée, sauf le dernier du texte, qui n'a rien
    // après lui : il finit la dernière ligne.
    if (lf + 1 >= entree_.fin() && !entree_.finTexte()) return false;
    const bool dernier = lf + 1 >= entree_.fin() || Octet(lf + 1) == ctrlZ;
    if (dernier && sortie_ != nullptr) sortie_->FinLigne(lf, lf > entree_.base() && Octet(lf - 1) == '\r');
    ++pos_;
    ++numLigne_;
    debutLignePos_ = pos_;
    if (dernier && !Fin()) {
      if (sortie_ != nullptr) sortie_->Arreter(pos_);
      arrete_ = true;
    }
    return true;
  }
  if (sortie_ != nullptr) sortie_->FinLigne(lf, false);
  ++pos_;
  CompterLigne(lf);
  return true;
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
        if (sortie_ != nullptr) sortie_->Ecarter(pos_);
        ++pos_;
        continue;
      case cLF: {
        Jeton j = Emettre(TypeJeton::finLigne, debut, debut + 1);
        j.ligne = numLigne_;
        if (sortie_ != nullptr) sortie_->FinLigne(pos_, false);
        ++pos_;
        CompterLigne(debut);
        return j;
      }
      case cMot: {
        // Un CR seul n'est ni dans la ligne ni une fin de ligne : « dat\re » est le mot « date ».
        const char* p = entree_.Adresse(pos_);
        const char* fin = entree_.Adresse(entree_.fin());
        const char* q = p + 1;
        bool avecCR = false;
        for (;;) {
          while (q < fin && ClasseDe(*q) == cMot) ++q;
          if (q + 1 >= fin || *q != '\r' || q[1] == '\n' || ClasseDe(q[1]) != cMot) break;
          avecCR = true;
          q += 2;
        }
        if (terminateurDansMot_ && (q = FinAvantTerminateur(p, q)) == nullptr) return Attente();
        const bool coupe = q == fin || (q + 1 == fin && *q == '\r');
        if (coupe && !entree_.finTexte() && static_cast<std::uint64_t>(q - p) < longueurRetenueMax) return Attente();
        if (avecCR) EcarterCR(debut, p, q);
        pos_ += static_cast<std::uint64_t>(q - p);
        Jeton j = Emettre(TypeJeton::mot, debut, pos_);
        j.ligne = numLigne_;
        j.avecCR = avecCR;
        return j;
      }
      case cApostrophe:
      case cGuillemet: {
        enCours_ = Jeton{};
        enCours_.type = c == '\'' ? TypeJeton::chaine : TypeJeton::cite;
        enCours_.octet = c;
        enCours_.debut = debut;
        enCours_.ligne = numLigne_;
        enCours_.colle = debut == precFin_;
        quote_ = c;
        echappements_ = antislash_ && c == '\'';
        donnees_ = brut_;
        echappe_ = false;
        partiel_ = Partiel::chaine;
        ++pos_;
        Jeton j;
        if (!Poursuivre(j)) return arrete_ ? FinTexte() : Attente();
        return j;
      }
      case cCrochet: {
        // Sans saut de ligne : un « [ » isolé ne doit pas avaler la suite du script.
        const char* p = entree_.Adresse(pos_);
        const char* fin = entree_.Adresse(entree_.fin());
        const char* q = ProchainParmi(p + 1, fin, ']', '\n', '\r', ']');
        bool avecCR = false;
        // Un CR seul n'y compte pas ; le CR d'un CR LF finit le nom, comme le LF.
        while (q + 1 < fin && *q == '\r' && q[1] != '\n') {
          avecCR = true;
          q = ProchainParmi(q + 1, fin, ']', '\n', '\r', ']');
        }
        const bool coupe = q == fin || (q + 1 == fin && *q == '\r');
        if (coupe && !entree_.finTexte() && static_cast<std::uint64_t>(q - p) < longueurRetenueMax) return Attente();
        const bool ferme = q < fin && *q == ']';
        if (avecCR) EcarterCR(debut, p, q);
        pos_ += static_cast<std::uint64_t>(q - p) + (ferme ? 1 : 0);
        Jeton j = Emettre(TypeJeton::crochet, debut, pos_, '[', ferme);
        j.ligne = numLigne_;
        j.avecCR = avecCR;
        return j;
      }
      case cTiret:
      case cBarre: {
        if (pos_ + 1 >= entree_.fin() && !entree_.finTexte()) return Attente();
        const char suivant = pos_ + 1 < entree_.fin() ? Octet(pos_ + 1) : 0;
        if ((c == '-' && suivant == '-') || (c == '/' && suivant == '*')) {
          enCours_ = Jeton{};
          enCours_.type = TypeJeton::commentaire;
          enCours_.octet = c == '-' ? '-' : '*';
          enCours_.debut = debut;
          enCours_.ligne = numLigne_;
          enCours_.colle = debut == precFin_;
          partiel_ = c == '-' ? Partiel::commentaireLigne : Partiel::commentaireBloc;
          pos_ += 2;
          Jeton j;
          if (!Poursuivre(j)) return arrete_ ? FinTexte() : Attente();
          return j;
        }
        ++pos_;
        Jeton j = Emettre(TypeJeton::ponctuation, debut, pos_, c);
        j.ligne = numLigne_;
        return j;
      }
      default: {
        ++pos_;
        Jeton j = Emettre(TypePonctuation(c), debut, pos_, c);
        j.ligne = numLigne_;
        return j;
      }
    }
  }
}

namespace {

// Octets qu'une valeur sautée traite un à un ; tous les autres (lettres, chiffres, blancs
// ordinaires, ponctuation sans rôle) passent en bloc.
constexpr std::array<bool, 256> TableSpeciaux() {
  std::array<bool, 256> t{};
  for (unsigned char c : std::string_view("'(),;]-\n\r\"`[/")) t[c] = true;
  return t;
}
constexpr std::array<bool, 256> speciaux = TableSpeciaux();

}  // namespace

bool Lexeur::SauterValeurs(const int* liens, std::size_t nbLiens, int& numValeur, int& profondeur, long& nbOuvr,
                           long& nbFerm, char& dernier) {
  if (partiel_ != Partiel::aucun || copie_ || debutLigne_ || arrete_) return false;
  // Un autre terminateur se cherche jeton par jeton, une commande au premier jeton de la ligne.
  if (veille_) return false;
  const char* const base = entree_.Adresse(pos_);
  const char* p = base;
  const char* const fin = entree_.Adresse(entree_.fin());
  const char echap = antislash_ ? '\\' : '\'';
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
    if (p >= fin) break;
    const char c = *p;
    if (c == '\'') {
      // Une chaîne entière dans la fenêtre, sans saut de ligne ni CR ; sinon le jeton ordinaire
      // la lira.
      const char* q = p + 1;
      for (;;) {
        q = ProchainParmi(q, fin, '\'', echap, '\n', '\r');
        if (q >= fin - 1 || *q == '\n' || *q == '\r') goto arret;
        if (*q == '\\') {
          if (q[1] == '\n' || q[1] == '\r') goto arret;
          q += 2;
          continue;
        }
        if (q[1] == '\'') {
          q += 2;
          continue;
        }
        break;
      }
      p = q + 1;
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
    if ((c == '\n' || c == '\r') && nbOuvr > nbFerm && dernier != ';') {
      // Dans une rangée ouverte, une fin de ligne qui ne suit pas un « ; » ne peut finir
      // l'instruction : elle passe ici, sauf quand la ligne suivante commence par un CR ou un
      // Ctrl-Z, ou hors de la fenêtre.
      const std::uint64_t position = pos_ + static_cast<std::uint64_t>(p - base);
      if (c == '\r') {
        if (sortie_ != nullptr) sortie_->Ecarter(position);
        ++p;
        continue;
      }
      if (sortie_ != nullptr) sortie_->FinLigne(position, false);
      CompterLigne(position);
      dernier = 0;
      ++p;
      if (p >= fin || *p == '\r' || *p == ctrlZ) goto arret;
      if (const char* q = ApresBlancsDeTete(p, fin); q != nullptr)
        p = q;
      else
        goto arret;
      debutLigne_ = false;
      continue;
    }
    break;
  }
arret:
  if (p > base) {
    pos_ += static_cast<std::uint64_t>(p - base);
    precFin_ = pos_;
  }
  return dateSuit;
}

void Lexeur::PasserConnu(std::uint64_t fin) {
  const char* const base = entree_.Adresse(pos_);
  const char* p = base;
  const char* const f = entree_.Adresse(fin);
  for (;;) {
    const char* r = ProchainParmi(p, f, '\n', '\r', '\n', '\r');
    if (r == f) break;
    const std::uint64_t position = pos_ + static_cast<std::uint64_t>(r - base);
    if (*r == '\r') {
      if (sortie_ != nullptr) sortie_->Ecarter(position);
    } else {
      if (sortie_ != nullptr) sortie_->FinLigne(position, false);
      CompterLigne(position);
    }
    p = r + 1;
  }
  pos_ = precFin_ = fin;
  debutLigne_ = false;
}

bool Lexeur::Poursuivre(Jeton& j) {
  bool fini = false;
  switch (partiel_) {
    case Partiel::chaine:
      fini = PoursuivreChaine(j);
      break;
    case Partiel::commentaireLigne:
      fini = PoursuivreCommentaireLigne(j);
      break;
    case Partiel::commentaireBloc:
      fini = PoursuivreCommentaireBloc(j);
      break;
    case Partiel::aucun:
      break;
  }
  if (!fini && arrete_) {
    // Le texte s'arrête dans le jeton (Ctrl-Z en tête de ligne) : il finit là, non refermé.
    fini = true;
    j = enCours_;
    j.fin = pos_;
    j.ferme = false;
    precFin_ = pos_;
  }
  if (fini) partiel_ = Partiel::aucun;
  return fini;
}

bool Lexeur::PoursuivreChaine(Jeton& j) {
  const char q = quote_;
  const char antislash = echappements_ ? '\\' : q;
  // Hors données, un CR s'écarte ; dans les données, seul le LF demande à s'arrêter.
  const char cr = donnees_ ? '\n' : '\r';
  for (;;) {
    if (arrete_) return false;
    if (debutLigne_) {
      if (!VerifierDebutLigne()) return false;
      if (arrete_) return false;
    }
    if (Fin()) {
      if (!entree_.finTexte()) return false;
      j = enCours_;  // chaîne ouverte jusqu'à la fin du texte
      j.fin = pos_;
      j.ferme = false;
      precFin_ = pos_;
      return true;
    }
    if (echappe_) {
      // L'octet échappé est le prochain octet du texte de la ligne : le saut de ligne, et le CR
      // qu'on écarte ou qui précède un LF, n'en sont pas.
      const char c = Octet(pos_);
      if (c == '\n') {
        if (!SautDeLigne(donnees_)) return false;
        continue;
      }
      if (c == '\r') {
        if (!donnees_) {
          if (sortie_ != nullptr) sortie_->Ecarter(pos_);
          ++pos_;
          continue;
        }
        if (pos_ + 1 >= entree_.fin() && !entree_.finTexte()) return false;
        if (pos_ + 1 < entree_.fin() && Octet(pos_ + 1) == '\n') {
          ++pos_;
          continue;
        }
      }
      ++pos_;
      echappe_ = false;
      continue;
    }
    const char* p = entree_.Adresse(pos_);
    const char* fin = entree_.Adresse(entree_.fin());
    const char* r = ProchainParmi(p, fin, q, antislash, '\n', cr);
    pos_ += static_cast<std::uint64_t>(r - p);
    if (r == fin) continue;
    const char c = *r;
    if (c == q) {
      if (pos_ + 1 >= entree_.fin() && !entree_.finTexte()) return false;
      if (pos_ + 1 < entree_.fin() && Octet(pos_ + 1) == q) {
        pos_ += 2;
        continue;
      }
      ++pos_;
      j = enCours_;
      j.fin = pos_;
      precFin_ = pos_;
      return true;
    }
    if (c == '\\' && echappements_) {
      ++pos_;
      echappe_ = true;
      continue;
    }
    if (c == '\n') {
      if (!SautDeLigne(donnees_)) return false;
      continue;
    }
    // CR hors données
    if (sortie_ != nullptr) sortie_->Ecarter(pos_);
    ++pos_;
  }
}

bool Lexeur::PoursuivreCommentaireLigne(Jeton& j) {
  for (;;) {
    if (Fin() && !entree_.finTexte()) return false;
    const char* p = entree_.Adresse(pos_);
    const char* fin = entree_.Adresse(entree_.fin());
    const char* r = ProchainParmi(p, fin, '\n', '\r', '\n', '\r');
    pos_ += static_cast<std::uint64_t>(r - p);
    if (r == fin) {
      if (!entree_.finTexte()) return false;
    } else if (*r == '\r') {
      if (sortie_ != nullptr) sortie_->Ecarter(pos_);
      ++pos_;
      continue;
    }
    // Le LF n'est pas au commentaire : il vient ensuite comme fin de ligne.
    j = enCours_;
    j.fin = pos_;
    precFin_ = pos_;
    return true;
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
      j = enCours_;
      j.fin = pos_;
      j.ferme = false;
      precFin_ = pos_;
      return true;
    }
    const char* p = entree_.Adresse(pos_);
    const char* fin = entree_.Adresse(entree_.fin());
    const char* r = ProchainParmi(p, fin, '*', '\n', '\r', '*');
    pos_ += static_cast<std::uint64_t>(r - p);
    if (r == fin) continue;
    if (*r == '*') {
      if (pos_ + 1 >= entree_.fin() && !entree_.finTexte()) return false;
      if (pos_ + 1 < entree_.fin() && Octet(pos_ + 1) == '/') {
        pos_ += 2;
        j = enCours_;
        j.fin = pos_;
        precFin_ = pos_;
        return true;
      }
      ++pos_;
      continue;
    }
    if (*r == '\n') {
      SautDeLigne(false);
      continue;
    }
    if (sortie_ != nullptr) sortie_->Ecarter(pos_);
    ++pos_;
  }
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
          Jeton j = Emettre(TypeJeton::finCopie, debut, pos_);
          j.ligne = numLigne_;
          return j;
        }
      }
    }
    if (Fin() && !entree_.finTexte()) return Attente();
    // Une tabulation en fin de ligne est suivie d'un champ vide.
    if (apresTabulation_ && (Fin() || Octet(pos_) == '\n' || Octet(pos_) == '\r')) {
      apresTabulation_ = false;
      Jeton j = Emettre(TypeJeton::champ, pos_, pos_, 0);
      j.ligne = numLigne_;
      return j;
    }
    if (Fin()) return FinTexte();
    const std::uint64_t debut = pos_;
    const char c = Octet(pos_);
    if (c == '\n') {
      Jeton j = Emettre(TypeJeton::finLigne, debut, debut + 1);
      j.ligne = numLigne_;
      if (sortie_ != nullptr) sortie_->FinLigne(pos_, false);
      ++pos_;
      CompterLigne(debut);
      return j;
    }
    if (c == '\r') {
      if (sortie_ != nullptr) sortie_->Ecarter(pos_);
      ++pos_;
      continue;
    }
    // Un champ va jusqu'à la tabulation ou la fin de ligne ; ses CR restent dans son texte (et
    // sortent écartés) : la conversion n'y voit pas une date.
    const char* p = entree_.Adresse(pos_);
    const char* fin = entree_.Adresse(entree_.fin());
    const char* r = ProchainParmi(p, fin, '\t', '\n', '\r', '\t');
    while (r < fin && *r == '\r') {
      // Un CR d'un CR LF finit le champ ; il faut voir l'octet qui le suit.
      if (r + 1 >= fin && !entree_.finTexte()) {
        if (static_cast<std::uint64_t>(r - p) < longueurRetenueMax) return Attente();
        break;
      }
      if (r + 1 < fin && r[1] == '\n') break;
      r = ProchainParmi(r + 1, fin, '\t', '\n', '\r', '\t');
    }
    if (r == fin && !entree_.finTexte() && static_cast<std::uint64_t>(r - p) < longueurRetenueMax) return Attente();
    EcarterCR(debut, p, r);
    pos_ += static_cast<std::uint64_t>(r - p);
    const bool tab = r < fin && *r == '\t';
    apresTabulation_ = tab;
    Jeton j = Emettre(TypeJeton::champ, debut, pos_, tab ? '\t' : 0);
    j.ligne = numLigne_;
    if (tab) ++pos_;
    return j;
  }
}

}  // namespace morvelle
