#include "moteur/dates/ConvertisseurDate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include "moteur/dates/Calendrier.h"
#include "moteur/dates/CheminsConversion.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

using namespace std::chrono;

constexpr std::int64_t nombreMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t anMax = 9999;

// Suite de chiffres commençant à `debut`.
struct Suite {
  std::size_t debut = 0;
  std::size_t fin = 0;
  std::int64_t valeur = 0;
};

// Faux pour une suite vide ou un nombre au-delà de l'entier signé 32 bits ; les zéros de tête
// sont admis, en aussi grand nombre qu'il y en a.
bool LireSuite(std::string_view texte, std::size_t debut, Suite& suite) {
  std::size_t fin = debut;
  std::int64_t valeur = 0;
  for (; fin < texte.size() && EstChiffre(texte[fin]); ++fin) {
    valeur = valeur * 10 + (texte[fin] - '0');
    // Une suite ne fait que grandir : le reste n'y changerait rien.
    if (valeur > nombreMax) return false;
  }
  if (fin == debut) return false;
  suite = {debut, fin, valeur};
  return true;
}

// Chiffres de 00 à 99, deux par deux.
constexpr std::array<char, 200> paires = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

void EcrireDeux(char* sortie, unsigned valeur) { std::memcpy(sortie, &paires[2 * valeur], 2); }

void EcrireQuatre(char* sortie, unsigned valeur) {
  EcrireDeux(sortie, valeur / 100);
  EcrireDeux(sortie + 2, valeur % 100);
}

// Un an, un mois ou un jour du calendrier : au plus 9999.
std::size_t NbChiffres(std::int64_t valeur) { return valeur < 10 ? 1 : valeur < 100 ? 2 : valeur < 1000 ? 3 : 4; }

// Le nombre garde au moins la largeur lue : « 07 » reste sur deux chiffres, « 7 » sur un.
std::size_t LargeurEcrite(std::int64_t valeur, std::size_t largeurLue) {
  const std::size_t nb = NbChiffres(valeur);
  return nb > largeurLue ? nb : largeurLue;
}

// Écrit `valeur` sur exactement `largeur` octets (au moins son nombre de chiffres) : la fin de
// ses quatre chiffres complétés de zéros, précédée au besoin d'autres zéros.
char* EcrireNombre(char* sortie, std::int64_t valeur, std::size_t largeur) {
  char quatre[4];
  EcrireQuatre(quatre, static_cast<unsigned>(valeur));
  const std::size_t nb = largeur < 4 ? largeur : 4;
  if (largeur > nb) std::memset(sortie, '0', largeur - nb);
  for (std::size_t i = 0; i < nb; ++i) sortie[largeur - nb + i] = quatre[4 - nb + i];
  return sortie + largeur;
}

// Avance de 0 à 6 jours pour retomber sur le jour de la semaine de `origine`.
std::int64_t EcartJourSemaine(Jours origine, Jours decalee) {
  const std::int64_t ecart = (std::int64_t{origine} - decalee) % 7;
  return ecart < 0 ? ecart + 7 : ecart;
}

// Mots de huit octets lus tels qu'en mémoire ; les masques sont écrits octet par octet, dans le
// même ordre, ce qui les rend justes quel que soit le boutisme.
std::uint64_t Charger(const char* octets) {
  std::uint64_t mot;
  std::memcpy(&mot, octets, sizeof mot);
  return mot;
}

constexpr std::uint64_t Mot(std::array<unsigned char, 8> octets) { return std::bit_cast<std::uint64_t>(octets); }

constexpr std::uint64_t Partout(unsigned char octet) { return octet * std::uint64_t{0x0101010101010101}; }

constexpr std::uint64_t zeros = Partout('0');

constexpr bool petitBoutiste = std::endian::native == std::endian::little;

// Octet de rang `rang` dans l'ordre de la mémoire.
constexpr unsigned Octet(std::uint64_t mot, int rang) {
  return static_cast<unsigned>(mot >> (petitBoutiste ? 8 * rang : 56 - 8 * rang)) & 0xFF;
}

// Chaque octet reçoit celui qui le suit en mémoire.
constexpr std::uint64_t OctetsSuivants(std::uint64_t mot) { return petitBoutiste ? mot >> 8 : mot << 8; }
constexpr std::uint64_t deuxDerniers = Mot({0, 0, 0, 0, 0, 0, 0xFF, 0xFF});

// Nul quand les huit octets sont des chiffres : quartet haut 3, et quartet bas que 6 de plus ne
// fait pas déborder (sans retenue d'un octet à l'autre dès que les quartets hauts valent 3).
constexpr std::uint64_t HorsChiffres(std::uint64_t mot) {
  return ((mot & Partout(0xF0)) ^ Partout(0x30)) | (((mot + Partout(0x06)) & Partout(0xF0)) ^ Partout(0x30));
}

// Non nul quand un octet du mot vaut moins que `borne` (au plus 128).
constexpr std::uint64_t OctetSous(std::uint64_t mot, unsigned char borne) {
  return (mot - Partout(borne)) & ~mot & Partout(0x80);
}

// Aucun octet de code 0 à 13 (LF et CR en sont), ni B ou b, de `debut` à `fin` : rien à chercher.
// Lit par mots, le dernier recouvrant au besoin la date, dont aucun octet n'est de ceux-là ;
// `fin` vaut au moins 8.
[[gnu::always_inline]] inline bool SuiteOrdinaire(const char* v, std::size_t debut, std::size_t fin) {
  const auto ordinaire = [](std::uint64_t mot) {
    return (OctetSous(mot, '\r' + 1) | OctetSous((mot | Partout(0x20)) ^ Partout('b'), 1)) == 0;
  };
  std::size_t i = debut;
  for (; i + 8 <= fin; i += 8)
    if (!ordinaire(Charger(v + i))) return false;
  return i == fin || ordinaire(Charger(v + fin - 8));
}

// Places des séparateurs dans les huit premiers octets de la date, et leur valeur.
struct FormeRapide {
  std::uint64_t separateurs;
  std::uint64_t attendus;
};

constexpr FormeRapide formeAmj{Mot({0, 0, 0, 0, 0xFF, 0, 0, 0xFF}), Mot({0, 0, 0, 0, '-', 0, 0, '-'})};
constexpr FormeRapide formeJma{Mot({0, 0, 0xFF, 0, 0, 0xFF, 0, 0}), Mot({0, 0, '/', 0, 0, '/', 0, 0})};

unsigned DernierJour(unsigned an, unsigned mois) {
  return static_cast<unsigned>(year_month_day_last{year{static_cast<int>(an)}, month_day_last{month{mois}}}.day());
}

// Nouvelle date du chemin rapide, calculée sur l'an, le mois et le jour et par les conversions
// écrites sur place, sans les fonctions de décalage du calendrier : le chemin général, qui les
// emploie avec <chrono>, en est le témoin.
[[gnu::always_inline]] inline bool DecalerRapide(const ReglagesDates& reglages, std::int64_t nombre, Jours jours,
                                                 unsigned& an, unsigned& mois, unsigned& jour) {
  if (reglages.unite == Unite::parJour) {
    if (nombre > std::int64_t{dernierJourCalendrier} - jours || nombre < std::int64_t{premierJourCalendrier} - jours)
        [[unlikely]]
      return false;
    std::int64_t decalee = jours + nombre;
    if (reglages.conserverJour) {
      decalee += EcartJourSemaine(jours, static_cast<Jours>(decalee));
      if (decalee > dernierJourCalendrier) [[unlikely]]
        return false;
    }
    DecomposerJours(static_cast<Jours>(decalee), an, mois, jour);
    return true;
  }
  if (reglages.unite == Unite::parAn) {
    if (nombre > anMax || nombre < -anMax) [[unlikely]]
      return false;
    nombre *= 12;
  } else if (nombre > anMax * 12 || nombre < -anMax * 12) [[unlikely]] {
    return false;
  }
  const std::int64_t total = std::int64_t{an} * 12 + (mois - 1) + nombre;
  if (total < 12 || total >= (anMax + 1) * 12) [[unlikely]]
    return false;
  an = static_cast<unsigned>(total / 12);
  mois = static_cast<unsigned>(total % 12) + 1;
  const unsigned dernier = DernierJour(an, mois);
  if (jour > dernier) jour = dernier;
  if (reglages.conserverJour) {
    const Jours decalee = CompterJours(an, mois, jour);
    const std::int64_t ecart = EcartJourSemaine(jours, decalee);
    if (ecart != 0) {
      if (decalee + ecart > dernierJourCalendrier) [[unlikely]]
        return false;
      DecomposerJours(static_cast<Jours>(decalee + ecart), an, mois, jour);
    }
  }
  return true;
}

}  // namespace

std::optional<Jours> DateDecalee(const ReglagesDates& reglages, Jours date) {
  const std::int64_t nombre = reglages.Decalage();
  std::optional<Jours> decalee;
  switch (reglages.unite) {
    case Unite::parJour:
      decalee = AjouterJours(date, nombre);
      break;
    case Unite::parMois:
      decalee = AjouterMois(date, nombre);
      break;
    case Unite::parAn:
      decalee = AjouterAnnees(date, nombre);
      break;
  }
  if (decalee && reglages.conserverJour) {
    int ecart = JourSemaine(date) - JourSemaine(*decalee);
    if (ecart < 0) ecart += 7;
    decalee = AjouterJours(*decalee, ecart);
  }
  return decalee;
}

LectureDate ConversionGenerale(const ReglagesDates& reglages, std::string_view valeur, std::string* nouveau) {
  LectureDate lecture;
  const std::string_view texte = Rogner(valeur);
  if (texte.empty()) [[unlikely]]
    return lecture;
  if (EgalSansCasse(texte, "NULL")) {
    lecture.etat = LectureDate::Etat::nulle;
    return lecture;
  }
  // Une date ne s'étend jamais sur deux lignes : une valeur qui en contient une fin est du texte.
  if (texte.find('\n') != std::string_view::npos || texte.find('\r') != std::string_view::npos) [[unlikely]]
    return lecture;
  const bool entreQuotes = (texte.front() == '\'' || texte.front() == '"') && texte.back() == texte.front();

  Suite premier, milieu, dernier;
  if (!LireSuite(texte, entreQuotes ? 1 : 0, premier)) [[unlikely]]
    return lecture;
  // L'octet après le premier nombre est le séparateur ; celui après le milieu est sauté, quel qu'il soit.
  if (!LireSuite(texte, premier.fin + 1, milieu)) [[unlikely]]
    return lecture;
  if (!LireSuite(texte, milieu.fin + 1, dernier)) [[unlikely]]
    return lecture;
  const char separateur = texte[premier.fin];

  std::int64_t an = reglages.ordreAmj ? premier.valeur : dernier.valeur;
  const std::int64_t mois = milieu.valeur;
  const std::int64_t jour = reglages.ordreAmj ? dernier.valeur : premier.valeur;
  const bool anComplete = an < 99 && reglages.millesimeImplicite;
  if (anComplete) an += 2000;
  // Relevé avant la validité : une année hors de son siècle signale un format mal réglé.
  lecture.plausible = an >= 1900 && an <= 2100;
  // « 0044-03-15 BC » : une date avant notre ère n'est pas dans le calendrier des années 1 à 9999.
  const std::string_view suite = texte.substr(dernier.fin);
  const bool avecB = std::any_of(suite.begin(), suite.end(), [](char c) { return Majuscule(c) == 'B'; });
  lecture.echec = LectureDate::Echec::dateInvalide;
  if (avecB && ChercherMot(suite, "BC") != std::string_view::npos) [[unlikely]]
    return lecture;
  if (!DateValide(an, mois, jour)) [[unlikely]]
    return lecture;
  lecture.echec = LectureDate::Echec::pasUneDate;
  const Jours date = EncoderDate(static_cast<int>(an), static_cast<unsigned>(mois), static_cast<unsigned>(jour));

  if (nouveau == nullptr) {
    lecture.etat = LectureDate::Etat::valide;
    lecture.jours = date;
    return lecture;
  }

  const std::int64_t nombre = reglages.Decalage();
  // Sans décalage, seule une année complétée réécrit le texte : « 04 » y devient « 2004 ».
  if (nombre == 0 && !anComplete) {
    lecture.etat = LectureDate::Etat::valide;
    lecture.jours = date;
    return lecture;
  }

  const std::optional<Jours> decalee = DateDecalee(reglages, date);
  if (!decalee) [[unlikely]] {
    lecture.echec = LectureDate::Echec::horsCalendrier;
    return lecture;
  }

  const year_month_day p = VersJourCivil(*decalee);
  const std::int64_t nouvelAn = static_cast<int>(p.year());
  const std::int64_t nouveauMois = static_cast<unsigned>(p.month());
  const std::int64_t nouveauJour = static_cast<unsigned>(p.day());
  const std::int64_t nouveauPremier = reglages.ordreAmj ? nouvelAn : nouveauJour;
  const std::int64_t nouveauDernier = reglages.ordreAmj ? nouveauJour : nouvelAn;

  // Tout ce qui entoure les trois nombres reste tel quel : blancs, quotes, heure, fuseau.
  const auto debut = static_cast<std::size_t>(texte.data() - valeur.data());
  const std::size_t largeurPremier = premier.fin - premier.debut;
  const std::size_t largeurMilieu = milieu.fin - milieu.debut;
  const std::size_t largeurDernier = dernier.fin - dernier.debut;
  const std::size_t ecritPremier = LargeurEcrite(nouveauPremier, largeurPremier);
  const std::size_t ecritMilieu = LargeurEcrite(nouveauMois, largeurMilieu);
  const std::size_t ecritDernier = LargeurEcrite(nouveauDernier, largeurDernier);
  if (ecritPremier == largeurPremier && ecritMilieu == largeurMilieu && ecritDernier == largeurDernier) {
    // Même longueur : la valeur copiée, seuls les nombres et le second séparateur réécrits.
    nouveau->assign(valeur);
    char* sortie = nouveau->data() + debut;
    EcrireNombre(sortie + premier.debut, nouveauPremier, largeurPremier);
    EcrireNombre(sortie + milieu.debut, nouveauMois, largeurMilieu);
    sortie[milieu.fin] = separateur;
    EcrireNombre(sortie + dernier.debut, nouveauDernier, largeurDernier);
  } else {
    const std::string_view avant = valeur.substr(0, debut + premier.debut);
    const std::string_view apres = valeur.substr(debut + dernier.fin);
    nouveau->resize(avant.size() + ecritPremier + 1 + ecritMilieu + 1 + ecritDernier + apres.size());
    char* sortie = nouveau->data();
    std::memcpy(sortie, avant.data(), avant.size());
    sortie = EcrireNombre(sortie + avant.size(), nouveauPremier, ecritPremier);
    *sortie++ = separateur;
    sortie = EcrireNombre(sortie, nouveauMois, ecritMilieu);
    *sortie++ = separateur;
    sortie = EcrireNombre(sortie, nouveauDernier, ecritDernier);
    std::memcpy(sortie, apres.data(), apres.size());
  }
  lecture.etat = LectureDate::Etat::valide;
  lecture.jours = date;
  lecture.change = true;
  return lecture;
}

namespace {

// Copie d'une valeur courte par mots qui se chevauchent, sans appel de bibliothèque.
[[gnu::always_inline]] inline void CopierValeur(char* sortie, const char* valeur, std::size_t n) {
  if (n <= 16) {
    // n vaut au moins 10 ici.
    std::memcpy(sortie, valeur, 8);
    std::memcpy(sortie + n - 8, valeur + n - 8, 8);
  } else if (n <= 32) {
    std::memcpy(sortie, valeur, 16);
    std::memcpy(sortie + n - 16, valeur + n - 16, 16);
  } else {
    std::memcpy(sortie, valeur, n);
  }
}

// Les dix octets de la date en deux mots qui se chevauchent : séparateurs à leur place, puis
// chiffres partout ailleurs, vérifiés d'un coup ; faux quand ce n'est pas la forme.
template <bool ordreAmj>
[[gnu::always_inline]] inline bool LireDixOctets(const char* s, unsigned& an, unsigned& mois, unsigned& jour) {
  constexpr FormeRapide forme = ordreAmj ? formeAmj : formeJma;
  const std::uint64_t debutDate = Charger(s);
  if ((debutDate & forme.separateurs) != forme.attendus) [[unlikely]]
    return false;
  // Séparateurs remplacés par des zéros, et du second mot seuls les deux derniers octets gardés.
  const std::uint64_t chiffresDebut = (debutDate & ~forme.separateurs) | (forme.separateurs & zeros);
  const std::uint64_t chiffresFin = (Charger(s + 2) & deuxDerniers) | (~deuxDerniers & zeros);
  if ((HorsChiffres(chiffresDebut) | HorsChiffres(chiffresFin)) != 0) [[unlikely]]
    return false;
  // Chaque octet, ramené à la valeur de son chiffre, devient le nombre qu'il forme avec le
  // suivant (au plus 99 : pas de retenue d'un octet à l'autre).
  const auto enPaires = [](std::uint64_t chiffres) {
    const std::uint64_t valeurs = chiffres - zeros;
    return valeurs * 10 + OctetsSuivants(valeurs);
  };
  const std::uint64_t pairesDebut = enPaires(chiffresDebut);
  const std::uint64_t pairesFin = enPaires(chiffresFin);
  if constexpr (ordreAmj) {
    // « AAAA-MM- » donne l'an et le mois, « AA-MM-JJ » le jour.
    an = Octet(pairesDebut, 0) * 100 + Octet(pairesDebut, 2);
    mois = Octet(pairesDebut, 5);
    jour = Octet(pairesFin, 6);
  } else {
    // « JJ/MM/AA » donne le jour, le mois et le siècle, « /MM/AAAA » le reste de l'an.
    jour = Octet(pairesDebut, 0);
    mois = Octet(pairesDebut, 3);
    an = Octet(pairesDebut, 6) * 100 + Octet(pairesFin, 6);
  }
  return true;
}

// Les nombres réécrits à leur place dans les dix octets de la date ; l'an tient toujours sur
// les quatre chiffres lus.
template <bool ordreAmj>
[[gnu::always_inline]] inline void EcrireDixOctets(char* s, unsigned an, unsigned mois, unsigned jour) {
  EcrireQuatre(s + (ordreAmj ? 0 : 6), an);
  EcrireDeux(s + (ordreAmj ? 5 : 3), mois);
  EcrireDeux(s + (ordreAmj ? 8 : 0), jour);
}

// La date lue : validité, plausibilité, puis pour la mise à jour (`decaler`) la nouvelle date
// dans `an`, `mois`, `jour`. Vrai quand le texte change et doit être réécrit.
[[gnu::always_inline]] inline bool Evaluer(const ReglagesDates& reglages, bool decaler, bool avantNotreEre,
                                           unsigned& an, unsigned& mois, unsigned& jour, LectureDate& lecture) {
  const bool anComplete = an < 99 && reglages.millesimeImplicite;
  if (anComplete) an += 2000;
  lecture = LectureDate{};
  lecture.plausible = an - 1900 <= 200;
  // Jusqu'au 28, tout mois a le jour : la longueur du mois ne se calcule qu'au-delà.
  if (avantNotreEre || an == 0 || mois - 1 >= 12 || jour == 0 || (jour > 28 && jour > DernierJour(an, mois)))
      [[unlikely]] {
    lecture.echec = LectureDate::Echec::dateInvalide;
    return false;
  }
  const Jours jours = CompterJours(an, mois, jour);
  lecture.etat = LectureDate::Etat::valide;
  lecture.jours = jours;
  if (!decaler) return false;
  const std::int64_t nombre = reglages.Decalage();
  if (nombre == 0 && !anComplete) return false;
  if (!DecalerRapide(reglages, nombre, jours, an, mois, jour)) [[unlikely]] {
    lecture.etat = LectureDate::Etat::invalide;
    lecture.echec = LectureDate::Echec::horsCalendrier;
    lecture.jours = 0;
    return false;
  }
  lecture.change = true;
  return true;
}

// Développé dans Lire et Decaler, une fois par ordre : la lecture reste alors dans les registres
// et la forme est connue à la compilation.
template <bool ordreAmj>
[[gnu::always_inline]] inline bool LireRapide(const ReglagesDates& reglages, std::string_view valeur,
                                              std::string* nouveau, LectureDate& lecture) {
  const char* v = valeur.data();
  const std::size_t n = valeur.size();
  if (n < 10) [[unlikely]]
    return false;
  const std::size_t p = (v[0] == '\'' || v[0] == '"') ? 1 : 0;
  // Mêmes bornes que le rognage et les quotes du chemin général, sinon c'est à lui de trancher.
  if (p == 1 ? (n < 12 || v[n - 1] != v[0]) : EstBlanc(v[n - 1])) [[unlikely]]
    return false;
  unsigned an, mois, jour;
  if (!LireDixOctets<ordreAmj>(v + p, an, mois, jour)) [[unlikely]]
    return false;
  // Un chiffre de plus : le dernier nombre est plus large que la forme.
  const std::size_t queue = p + 10;
  if (queue < n && EstChiffre(v[queue])) [[unlikely]]
    return false;

  // La suite : une fin de ligne fait de la valeur du texte, un mot BC une date avant notre ère.
  // Elle n'a le plus souvent aucun de ces octets, ce que quelques mots suffisent à voir.
  // Entre quotes, le dernier octet est la quote fermante : rien à voir quand la suite s'y réduit.
  bool avantNotreEre = false;
  if (queue + p < n && !SuiteOrdinaire(v, queue, n)) [[unlikely]] {
    // Cherché comme le chemin général le cherche, à partir de la fin du dernier nombre.
    for (std::size_t i = queue; i < n; ++i) {
      const char c = v[i];
      if (c == '\n' || c == '\r') {
        lecture = LectureDate{};
        return true;
      }
      if ((c | 0x20) == 'b' && i + 1 < n && (v[i + 1] | 0x20) == 'c' && (i == queue || !EstCarIdentifiant(v[i - 1])) &&
          (i + 2 == n || !EstCarIdentifiant(v[i + 2])))
        avantNotreEre = true;
    }
  }

  if (!Evaluer(reglages, nouveau != nullptr, avantNotreEre, an, mois, jour, lecture)) return true;
  // La valeur copiée, ses chiffres réécrits. D'une valeur à l'autre, la longueur change rarement
  // et la capacité reste.
  if (nouveau->size() != n) [[unlikely]]
    nouveau->resize(n);
  char* sortie = nouveau->data();
  CopierValeur(sortie, v, n);
  EcrireDixOctets<ordreAmj>(sortie + p, an, mois, jour);
  return true;
}

// « HH:MM:SS » après le blanc qui suit la date : deux-points à leur place, chiffres ailleurs.
constexpr FormeRapide formeHeure{Mot({0, 0, 0xFF, 0, 0, 0xFF, 0, 0}), Mot({0, 0, ':', 0, 0, ':', 0, 0})};

[[gnu::always_inline]] inline bool HeureSimple(const char* h) {
  const std::uint64_t mot = Charger(h);
  return (mot & formeHeure.separateurs) == formeHeure.attendus &&
         HorsChiffres((mot & ~formeHeure.separateurs) | (formeHeure.separateurs & zeros)) == 0;
}

// La forme simple, d'un seul coup : ni quote, ni suite à chercher (l'heure n'a ni fin de ligne
// ni mot BC), et les chiffres décalés écrits à la place des anciens.
template <bool decaler>
[[gnu::always_inline]] inline bool LireFormeSimple(const ReglagesDates& reglages,
                                                   std::conditional_t<decaler, char*, const char*> date, std::size_t n,
                                                   LectureDate& lecture) {
  if (!reglages.ordreAmj || (n != 10 && n != 19)) return false;
  if (n == 19 && (date[10] != ' ' || !HeureSimple(date + 11))) [[unlikely]]
    return false;
  unsigned an, mois, jour;
  if (!LireDixOctets<true>(date, an, mois, jour)) [[unlikely]]
    return false;
  if constexpr (decaler) {
    if (Evaluer(reglages, true, false, an, mois, jour, lecture)) EcrireDixOctets<true>(date, an, mois, jour);
  } else {
    Evaluer(reglages, false, false, an, mois, jour, lecture);
  }
  return true;
}

}  // namespace

bool ConversionSurPlace(const ReglagesDates& reglages, char* date, std::size_t n, bool decaler, LectureDate& lecture) {
  return decaler ? LireFormeSimple<true>(reglages, date, n, lecture)
                 : LireFormeSimple<false>(reglages, date, n, lecture);
}

bool ConversionRapide(const ReglagesDates& reglages, std::string_view valeur, std::string* nouveau,
                      LectureDate& lecture) {
  return reglages.ordreAmj ? LireRapide<true>(reglages, valeur, nouveau, lecture)
                           : LireRapide<false>(reglages, valeur, nouveau, lecture);
}

ConvertisseurDate::ConvertisseurDate(const ReglagesDates& reglages) : reglages_(reglages) {}

LectureDate ConvertisseurDate::Lire(std::string_view valeur) const {
  LectureDate lecture;
  if (reglages_.ordreAmj ? LireRapide<true>(reglages_, valeur, nullptr, lecture)
                         : LireRapide<false>(reglages_, valeur, nullptr, lecture))
    return lecture;
  return ConversionGenerale(reglages_, valeur, nullptr);
}

bool ConvertisseurDate::LireSimple(const char* date, std::size_t n, LectureDate& lecture) const {
  return LireFormeSimple<false>(reglages_, date, n, lecture);
}

bool ConvertisseurDate::DecalerSurPlace(char* date, std::size_t n, LectureDate& lecture) const {
  return LireFormeSimple<true>(reglages_, date, n, lecture);
}

LectureDate ConvertisseurDate::Decaler(std::string_view valeur, std::string& nouveau) const {
  LectureDate lecture;
  if (reglages_.ordreAmj ? LireRapide<true>(reglages_, valeur, &nouveau, lecture)
                         : LireRapide<false>(reglages_, valeur, &nouveau, lecture))
    return lecture;
  return ConversionGenerale(reglages_, valeur, &nouveau);
}

}  // namespace morvelle
