// Témoin indépendant du moteur : confronte un script et sa sortie octet par octet. Seules les fins
// de ligne (un CR ajouté ou écarté, le LF final d'une dernière ligne ouverte), la coupure à un
// Ctrl-Z en tête de ligne et des valeurs que la conversion elle-même change peuvent différer.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "moteur/dates/ConvertisseurDate.h"
#include "moteur/dates/ModeleDate.h"

namespace morvelle::fuzz {

struct Ecarts {
  bool juste = true;
  std::string raison;
  std::size_t nbValeurs = 0;  // valeurs changées
  bool formesGardees = true;  // chaque valeur changée garde sa longueur et revient par `inverse`
  std::size_t finEntree = 0;  // où la sortie cesse de suivre l'entrée (Ctrl-Z ou fin)
};

namespace detail {

// « = » : la valeur d'un INSERT … SET colonne = valeur.
inline bool EstDelimiteur(char c) { return c == '(' || c == ',' || c == '\t' || c == '\n' || c == '='; }
// Blancs qui entourent une valeur, comme la conversion les rogne (un LF est un délimiteur).
inline bool EstBlancTete(char c) { return static_cast<unsigned char>(c) <= 32 && c != '\n'; }
inline bool PeutFinirValeur(char c) { return c == ',' || c == ')' || c == ';' || static_cast<unsigned char>(c) <= 32; }
// Une valeur courte finit devant tout délimiteur (« 2004-01-31 10:00:00 » a un blanc) ; au-delà,
// seulement après sa quote fermante : une chaîne qui commence par une date en est une, aussi longue
// soit-elle, et ses blancs ne la coupent pas.
constexpr std::size_t longueurValeurCourte = 64;
// Les octets qui changent sont les trois nombres, tout près du début de la valeur.
constexpr std::size_t reculMax = 256;

// Ctrl-Z à `pos`, précédé depuis la dernière fin de ligne de CR seulement.
inline bool CtrlZEnTete(std::string_view texte, std::size_t pos) {
  if (pos >= texte.size() || texte[pos] != '\x1a') return false;
  while (pos > 0 && texte[pos - 1] == '\r') --pos;
  return pos == 0 || texte[pos - 1] == '\n';
}

inline ReglagesDates Ordonnes(ReglagesDates r, bool ordreAmj) {
  r.ordreAmj = ordreAmj;
  return r;
}

inline ReglagesDates Iso(ReglagesDates r) {
  r.ordreAmj = true;
  r.millesimeImplicite = false;
  return r;
}

// TO_DAYS : un nombre de jours depuis l'an 0 (mysqldump écrit ainsi les bornes des partitions
// RANGE (to_days(d))), décalé comme la date qu'il représente ; `enJours` lit et écrit AAAA-MM-JJ.
inline bool JoursDecales(std::string_view valeur, const ConvertisseurDate& enJours, std::string& nouveau) {
  using namespace std::chrono;
  constexpr long avant1970 = 719528;
  if (valeur.empty() || valeur.size() > 7) return false;
  long n = 0;
  for (char c : valeur) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  const year_month_day date{sys_days{days{n - avant1970}}};
  if (date.year() < year{1} || date.year() > year{9999}) return false;
  char iso[16];
  std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  std::string decale;
  if (!enJours.Decaler(iso, decale).change || decale.size() != 10) return false;
  const year_month_day apres{year{std::stoi(decale.substr(0, 4))},
                             month{static_cast<unsigned>(std::stoi(decale.substr(5, 2)))},
                             day{static_cast<unsigned>(std::stoi(decale.substr(8, 2)))}};
  nouveau = std::to_string(sys_days{apres}.time_since_epoch().count() + avant1970);
  return true;
}

// Les lectures possibles d'une chaîne dans une enveloppe : la conversion dans l'ordre des
// réglages ou dans l'un des deux qu'un style de CONVERT impose, ou le modèle d'un TO_DATE.
struct Lectures {
  explicit Lectures(const ReglagesDates& r)
      : reglages(r),
        conversions{ConvertisseurDate(r), ConvertisseurDate(Ordonnes(r, true)), ConvertisseurDate(Ordonnes(r, false))},
        enJours(Iso(r)) {}
  ReglagesDates reglages;
  ConvertisseurDate conversions[3];
  ConvertisseurDate enJours;  // la date d'un nombre de jours (borne de partition), écrite AAAA-MM-JJ
};

inline std::string Situer(std::string_view texte, std::size_t pos) {
  std::size_t ligne = 1;
  for (std::size_t k = 0; k < pos && k < texte.size(); ++k) ligne += texte[k] == '\n';
  return " (ligne " + std::to_string(ligne) + " de l'entrée, octet " + std::to_string(pos) + ")";
}

}  // namespace detail

// `reglages` nul : aucune valeur ne doit changer. Sinon chaque écart doit être une valeur, entre
// délimiteurs, que la conversion réécrit exactement comme la sortie l'écrit, ou une chaîne '…' que
// la conversion (dans un ordre des parties ou l'autre) ou le modèle de la chaîne qui la suit
// réécrivent ainsi (une date dans son enveloppe : N'…', CAST('…' AS date), TO_DATE('…', '…')), ou
// un nombre de jours décalé comme sa date (borne de partition RANGE (to_days(d))).
inline Ecarts ComparerSortie(std::string_view entree, std::string_view sortie, const ReglagesDates* reglages,
                             const ReglagesDates* reglagesInverse = nullptr) {
  using namespace detail;
  const std::optional<Lectures> lectures =
      reglages != nullptr ? std::optional<Lectures>(std::in_place, *reglages) : std::nullopt;
  const std::optional<Lectures> inverses =
      reglagesInverse != nullptr ? std::optional<Lectures>(std::in_place, *reglagesInverse) : std::nullopt;
  const ConvertisseurDate* conversion = lectures ? &lectures->conversions[0] : nullptr;
  const ConvertisseurDate* inverse = inverses ? &inverses->conversions[0] : nullptr;
  Ecarts e;
  const auto Echec = [&](const std::string& raison, std::size_t pos) {
    e.juste = false;
    e.raison = raison + Situer(entree, pos);
    return e;
  };
  std::size_t i = 0, j = 0;
  std::string nouveau, retour;
  // La valeur de l'entrée qui commence à `debutE` finit avant un délimiteur, et la conversion l'écrit
  // comme la sortie à `debutS` : les deux côtés reprennent après elle.
  const auto Expliquer = [&](std::size_t debutE, std::size_t debutS) {
    const char quote = entree[debutE] == '\'' || entree[debutE] == '"' ? entree[debutE] : 0;
    for (std::size_t fin = i + 1; fin <= entree.size(); ++fin) {
      if (fin < entree.size() && !PeutFinirValeur(entree[fin])) continue;
      if (fin - debutE > longueurValeurCourte) {
        std::size_t dernier = fin;
        while (dernier > debutE && EstBlancTete(entree[dernier - 1])) --dernier;
        if (quote == 0 || entree[dernier - 1] != quote) continue;
      }
      const std::string_view valeur = entree.substr(debutE, fin - debutE);
      const bool change =
          conversion->Decaler(valeur, nouveau).change || JoursDecales(valeur, lectures->enJours, nouveau);
      if (!change || sortie.substr(debutS, nouveau.size()) != nouveau) continue;
      ++e.nbValeurs;
      if (nouveau.size() != valeur.size()) e.formesGardees = false;
      if (inverse != nullptr) {
        const std::string aller = nouveau;
        if (!inverse->Decaler(aller, retour).change || retour != valeur) e.formesGardees = false;
      }
      i = fin;
      j = debutS + nouveau.size();
      return true;
    }
    return false;
  };
  // Écart dans la chaîne qui commence à la quote `q` de l'entrée (`qS` dans la sortie) : elle seule
  // est réécrite, quotes gardées.
  const auto ExpliquerChaine = [&](std::size_t q, std::size_t qS) {
    const std::size_t fermante = entree.find('\'', q + 1);
    if (fermante == std::string_view::npos || fermante < i) return false;
    const std::string_view chaine = entree.substr(q, fermante + 1 - q);
    const auto Accepter = [&](std::string_view valeur, std::size_t fin, std::size_t finS, bool retourJuste) {
      ++e.nbValeurs;
      if (nouveau.size() != valeur.size() || (inverses && !retourJuste)) e.formesGardees = false;
      i = fin;
      j = finS;
      return true;
    };
    for (int k = 0; k < 3; ++k) {
      const LectureDate l = lectures->conversions[k].Decaler(chaine, nouveau);
      if (!l.change || sortie.substr(qS, nouveau.size()) != nouveau) continue;
      const bool retourJuste =
          inverses && inverses->conversions[k].Decaler(std::string(nouveau), retour).change && retour == chaine;
      return Accepter(chaine, fermante + 1, qS + nouveau.size(), retourJuste);
    }
    // TO_DATE('…', 'modèle') : le modèle est la chaîne qui suit, après une virgule.
    std::size_t m = fermante + 1;
    while (m < entree.size() && EstBlancTete(entree[m])) ++m;
    if (m >= entree.size() || entree[m] != ',') return false;
    ++m;
    while (m < entree.size() && EstBlancTete(entree[m])) ++m;
    if (m >= entree.size() || entree[m] != '\'') return false;
    const std::size_t finModele = entree.find('\'', m + 1);
    if (finModele == std::string_view::npos) return false;
    const std::string_view texteModele = entree.substr(m + 1, finModele - m - 1);
    const std::string_view contenu = chaine.substr(1, chaine.size() - 2);
    const LectureDate l = ModeleDate(lectures->reglages, texteModele).Decaler(contenu, nouveau);
    if (!l.change || sortie.substr(qS + 1, nouveau.size()) != nouveau) return false;
    const bool retourJuste = inverses &&
                             ModeleDate(inverses->reglages, texteModele).Decaler(std::string(nouveau), retour).change &&
                             retour == contenu;
    return Accepter(contenu, fermante, qS + 1 + nouveau.size(), retourJuste);
  };
  for (;;) {
    const bool resteEntree = i < entree.size(), resteSortie = j < sortie.size();
    if (!resteEntree && !resteSortie) break;
    if (resteEntree && resteSortie && entree[i] == sortie[j]) {
      ++i, ++j;
      continue;
    }
    if (resteEntree && CtrlZEnTete(entree, i) && !resteSortie) break;
    if (resteEntree && entree[i] == '\r') {
      ++i;
      continue;
    }
    if (resteSortie && sortie[j] == '\r') {
      ++j;
      continue;
    }
    if (!resteEntree) {
      // Seule une dernière ligne sans fin de ligne, et pas faite de CR seuls, en reçoit une.
      const std::size_t debutLigne = entree.rfind('\n') == std::string_view::npos ? 0 : entree.rfind('\n') + 1;
      if (sortie.substr(j) == "\n" && entree.find_first_not_of('\r', debutLigne) != std::string_view::npos) {
        ++j;
        continue;
      }
      return Echec("octets en trop à la fin de la sortie", i);
    }
    if (!resteSortie) return Echec("texte perdu à la fin de la sortie", i);
    if (conversion == nullptr) return Echec("octet changé alors que rien ne doit changer", i);

    // Écart : il doit tomber dans une valeur que la conversion réécrit. La valeur commence après
    // un délimiteur, pas forcément le dernier (« '1990,1-1' » en contient un).
    bool explique = false;
    for (std::size_t debut = i + 1; debut-- > 0 && i - debut <= reculMax && !explique;) {
      // Un commentaire /* … */ devant la valeur la sépare comme un délimiteur.
      const bool apresCommentaire = debut > 1 && entree[debut - 1] == '/' && entree[debut - 2] == '*';
      if (debut > 0 && !EstDelimiteur(entree[debut - 1]) && !apresCommentaire) continue;
      // Même texte des deux côtés depuis `debut`, aux CR écartés près (un CR hors des chaînes,
      // devant la valeur, ne sort pas).
      std::size_t k = i, l = j;
      while (k > debut) {
        if (l > 0 && entree[k - 1] == sortie[l - 1]) {
          --k, --l;
        } else if (entree[k - 1] == '\r') {
          --k;
        } else if (l > 0 && sortie[l - 1] == '\r') {
          --l;
        } else {
          break;
        }
      }
      if (k > debut) continue;
      std::size_t debutE = debut, debutS = l;
      while (debutE < i && EstBlancTete(entree[debutE])) ++debutE;
      while (debutS < j && EstBlancTete(sortie[debutS])) ++debutS;
      if (entree.substr(debutE, i - debutE) != sortie.substr(debutS, j - debutS)) continue;
      explique = Expliquer(debutE, debutS);
    }
    // Sinon, dans une chaîne : les octets depuis sa quote sont les mêmes des deux côtés (une chaîne
    // garde ses CR).
    for (std::size_t q = i + 1; q-- > 0 && i - q <= reculMax && !explique;) {
      if (entree[q] != '\'' || i - q > j || entree.substr(q, i - q) != sortie.substr(j - (i - q), i - q)) continue;
      explique = ExpliquerChaine(q, j - (i - q));
    }
    if (!explique) return Echec("octet changé hors d'une valeur date ou autrement que par la conversion", i);
  }
  e.finEntree = i;
  return e;
}

// Fins de ligne de la sortie : une par ligne de l'entrée jusqu'à `finEntree` (la dernière ligne
// compte quand elle a un octet autre que CR : des CR seuls ne font pas une ligne).
inline bool UneFinDeLigneParLigne(std::string_view entree, std::string_view sortie, std::size_t finEntree) {
  const std::string_view lue = entree.substr(0, finEntree);
  std::size_t attendues = 0, obtenues = 0;
  for (char c : lue) attendues += c == '\n';
  for (char c : sortie) obtenues += c == '\n';
  const std::size_t debutLigne = lue.rfind('\n') == std::string_view::npos ? 0 : lue.rfind('\n') + 1;
  const std::string_view derniere = lue.substr(debutLigne);
  if (derniere.find_first_not_of('\r') != std::string_view::npos) ++attendues;
  return attendues == obtenues;
}

}  // namespace morvelle::fuzz
