/*
 * Reads a date string by following a format model and rewrites it shifted, keeping the shape in
 * which it was read. The constructor compiles the model into a list of pieces; the reader walks
 * that list along the string, notes where day, month and year stood, and the writer puts new
 * values in those places and copies the rest. Decaler chains the two around the date shift. The
 * noted parts point into the compiled list, so they must not outlive the model object or a change
 * to that list.
 */
#include "moteur/dates/ModeleDate.h"

#include <charconv>
#include <optional>

#include "moteur/dates/Calendrier.h"
#include "moteur/dates/ConvertisseurDate.h"
#include "moteur/texte/Texte.h"

namespace morvelle {

namespace {

// Upper case matters: AjouterNom lowers a letter by adding a fixed ASCII offset. The first three
// letters differ for all twelve names, so an abbreviation matches a single month.
constexpr std::string_view nomsMois[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                           "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// MONTH sort rembourré d'espaces jusqu'à la longueur du plus long nom.
constexpr std::uint8_t largeurNomMois = 9;
constexpr std::size_t largeurAbregee = 3;

// Fenêtre de la règle RR : 00 à 49 donnent 20xx, 50 à 99 donnent 19xx.
constexpr int debutFenetreRR = 1950;

bool EstSeparateur(char c) { return c == '-' || c == '/' || c == ',' || c == '.' || c == ';' || c == ':' || c == ' '; }

// Nombre de `largeur` chiffres au moins, complété de zéros à gauche.
void AjouterNombre(std::string& sortie, unsigned valeur, std::size_t largeur) {
  // Sixteen characters are ample, since a 32-bit unsigned value has at most ten digits. The width
  // is a minimum: 9 on two digits gives "09", while 10 on one digit gives "10".
  char chiffres[16];
  const std::size_t n =
      static_cast<std::size_t>(std::to_chars(chiffres, chiffres + sizeof chiffres, valeur).ptr - chiffres);
  if (largeur > n) sortie.append(largeur - n, '0');
  sortie.append(chiffres, n);
}

// Le nom écrit dans la casse du nom lu, lettre par lettre ; au-delà de sa longueur, dans celle
// de sa dernière lettre : « Jan » donne « Feb », « JANUARY » donne « FEBRUARY ».
void AjouterNom(std::string& sortie, std::string_view nom, std::string_view lu) {
  // The text read must not be empty, because the index falls back on its last letter. The month
  // names matched by LireUneFois have at least three.
  for (std::size_t i = 0; i < nom.size(); ++i) {
    const char modele = lu[i < lu.size() ? i : lu.size() - 1];
    const bool minuscule = modele >= 'a' && modele <= 'z';
    sortie.push_back(minuscule ? static_cast<char>(nom[i] + ('a' - 'A')) : nom[i]);
  }
}

}  // namespace

// Compiles the model from left to right. An early return leaves valide_ false even if some pieces
// were already stored, and LireUneFois then refuses to read. The settings are copied, so later
// changes to the caller's object have no effect here.
ModeleDate::ModeleDate(const ReglagesDates& reglages, std::string_view modele) : reglages_(reglages) {
  struct Mot {
    std::string_view texte;
    Element element;
    std::uint8_t largeur;
  };
  // Les plus longs d'abord : MONTH avant MON, HH24 avant HH.
  static constexpr Mot mots[] = {
      {"MONTH", Element::nomMois, largeurNomMois},
      {"MON", Element::nomMois, 0},
      {"MM", Element::mois, 2},
      {"MI", Element::minute, 2},
      {"DD", Element::jour, 2},
      {"YYYY", Element::an, 4},
      {"YY", Element::anYY, 2},
      {"RRRR", Element::anRR, 4},
      {"RR", Element::anRR, 4},
      {"HH24", Element::heure24, 2},
      {"HH12", Element::heure12, 2},
      {"HH", Element::heure12, 2},
      {"SS", Element::seconde, 2},
      {"FF", Element::fraction, 9},
      {"AM", Element::meridien, 2},
      {"PM", Element::meridien, 2},
      {"X", Element::virgule, 1},
  };
  int nbJours = 0, nbMois = 0, nbAns = 0;
  const auto ajouterTexte = [&](std::string_view t) {
    // Séparateurs et textes cités qui se suivent : un seul texte à retrouver.
    if (!pieces_.empty() && pieces_.back().element == Element::texte)
      pieces_.back().longueur = static_cast<std::uint16_t>(pieces_.back().longueur + t.size());
    else
      pieces_.push_back(
          {Element::texte, 0, static_cast<std::uint16_t>(litteraux_.size()), static_cast<std::uint16_t>(t.size())});
    // Appended last, because a new piece takes the current size of litteraux_ as its start. Texts
    // are stored in model order, so extending the previous piece's length is enough to cover the
    // added one.
    litteraux_.append(t);
  };
  // Un modèle tient en quelques octets : au-delà, les places des textes ne tiendraient plus.
  if (modele.size() > 255) return;
  for (std::size_t i = 0; i < modele.size();) {
    const char c = modele[i];
    if (c == '"') {
      const std::size_t fin = modele.find('"', i + 1);
      if (fin == std::string_view::npos) return;
      ajouterTexte(modele.substr(i + 1, fin - i - 1));
      i = fin + 1;
      continue;
    }
    if (EstSeparateur(c)) {
      ajouterTexte(modele.substr(i, 1));
      ++i;
      continue;
    }
    const Mot* trouve = nullptr;
    // The first match wins, hence the order of the table. If YY came before YYYY, a four-letter
    // year would count as two years and the model would be rejected.
    for (const Mot& m : mots) {
      if (CommencePar(modele.substr(i), m.texte)) {
        trouve = &m;
        break;
      }
    }
    if (trouve == nullptr) return;
    i += trouve->texte.size();
    Piece piece{trouve->element, trouve->largeur};
    // FF1 à FF9 : au plus autant de chiffres.
    if (piece.element == Element::fraction && i < modele.size() && modele[i] >= '1' && modele[i] <= '9')
      piece.largeur = static_cast<std::uint8_t>(modele[i++] - '0');
    nbJours += piece.element == Element::jour;
    nbMois += piece.element == Element::mois || piece.element == Element::nomMois;
    nbAns += piece.element == Element::an || piece.element == Element::anRR || piece.element == Element::anYY;
    pieces_.push_back(piece);
  }
  // Exactly one of each also bounds the parts noted during a read to three, the size of
  // DateLue::parties.
  valide_ = nbJours == 1 && nbMois == 1 && nbAns == 1;
}

LectureDate ModeleDate::Lire(std::string_view texte) const {
  DateLue lue;
  return Lire(texte, lue);
}

// The second attempt starts from an empty DateLue because LireUneFois appends its parts; keeping
// the first ones would overrun the array.
LectureDate ModeleDate::Lire(std::string_view texte, DateLue& lue) const {
  const LectureDate lecture = LireUneFois(texte, lue, true);
  if (lecture.etat != LectureDate::Etat::invalide || !lue.rembourrageLu) return lecture;
  // « NOVEMBER 2004 » sous « MONTH YYYY » : l'espace est le séparateur, pas un rembourrage.
  lue = DateLue{};
  return LireUneFois(texte, lue, false);
}

LectureDate ModeleDate::LireUneFois(std::string_view texte, DateLue& lue, bool rembourrage) const {
  // Any mismatch returns this result as built; it becomes valide only after the whole string is
  // consumed and the date is checked.
  LectureDate lecture;
  if (!valide_) return lecture;
  std::int64_t an = 0, mois = 0, jour = 0;
  std::size_t p = 0;
  for (const Piece& piece : pieces_) {
    const std::size_t debut = p;
    if (piece.element == Element::texte) {
      if (texte.substr(p, piece.longueur) != std::string_view(litteraux_).substr(piece.debut, piece.longueur))
        return lecture;
      p += piece.longueur;
      continue;
    }
    if (piece.element == Element::virgule) {
      if (p >= texte.size() || (texte[p] != '.' && texte[p] != ',')) return lecture;
      ++p;
      continue;
    }
    // Either marker accepts AM or PM in the string. The value is not kept, since the time of day
    // plays no part in the date.
    if (piece.element == Element::meridien) {
      const std::string_view m = texte.substr(p, 2);
      if (!EgalSansCasse(m, "AM") && !EgalSansCasse(m, "PM")) return lecture;
      p += 2;
      continue;
    }
    if (piece.element == Element::nomMois) {
      Partie& partie = lue.parties[lue.nbParties++];
      partie.piece = &piece;
      partie.debut = p;
      int m = 0;
      std::size_t longueur = 0;
      for (; m < 12; ++m) {
        // Le nom entier d'abord : « JUNE » n'est pas « JUN » suivi d'un E.
        if (EgalSansCasse(texte.substr(p, nomsMois[m].size()), nomsMois[m])) {
          longueur = nomsMois[m].size();
          // MAY is both a full name and an abbreviation, so the model decides: under MON it is
          // rewritten as JUN, under MONTH as JUNE.
          partie.nomComplet = longueur > largeurAbregee || piece.largeur == largeurNomMois;
          break;
        }
        if (EgalSansCasse(texte.substr(p, largeurAbregee), nomsMois[m].substr(0, largeurAbregee))) {
          longueur = largeurAbregee;
          break;
        }
      }
      if (m == 12) return lecture;
      mois = m + 1;
      p += longueur;
      partie.finNom = p;
      // MONTH écrit par Oracle : rembourré d'espaces jusqu'à neuf octets. Un nom de neuf lettres
      // l'est sans qu'on le voie : c'est la forme qu'Oracle écrit.
      if (rembourrage && partie.nomComplet && piece.largeur == largeurNomMois) {
        // JULY lacks five bytes, so five spaces must follow. The length test comes first because a
        // shorter remainder made of spaces would pass the search too. SEPTEMBER lacks none: it
        // counts as padded, so OCTOBER is later written with two spaces, but it does not trigger a
        // second read.
        const std::size_t manque = largeurNomMois - longueur;
        partie.rembourre =
            p + manque <= texte.size() && texte.substr(p, manque).find_first_not_of(' ') == std::string_view::npos;
        if (partie.rembourre) p += manque;
        lue.rembourrageLu |= partie.rembourre && manque > 0;
      }
      partie.fin = p;
      continue;
    }
    // Un nombre : de un chiffre à la largeur de l'élément.
    std::int64_t valeur = 0;
    // The width limit lets digits follow each other without separators: under YYYYMMDD, 20040131
    // splits into 2004, 01 and 31. At most nine digits are read, so the value cannot overflow.
    while (p < texte.size() && p - debut < piece.largeur && EstChiffre(texte[p]))
      valeur = valeur * 10 + (texte[p++] - '0');
    if (p == debut) return lecture;
    switch (piece.element) {
      case Element::jour:
        jour = valeur;
        break;
      case Element::mois:
        mois = valeur;
        break;
      case Element::an:
        an = valeur;
        break;
      case Element::anRR:
        // With one or two digits, 49 gives 2049 and 50 gives 1950; with three or four, the value
        // is taken as the year itself.
        an = p - debut > 2 ? valeur : valeur < debutFenetreRR % 100 ? 2000 + valeur : 1900 + valeur;
        break;
      case Element::anYY:
        an = 2000 + valeur;
        break;
      case Element::heure12:
        if (valeur < 1 || valeur > 12) return lecture;
        break;
      case Element::heure24:
        if (valeur > 23) return lecture;
        break;
      case Element::minute:
      case Element::seconde:
        if (valeur > 59) return lecture;
        break;
      default:
        break;
    }
    if (piece.element == Element::jour || piece.element == Element::mois || piece.element == Element::an ||
        piece.element == Element::anRR || piece.element == Element::anYY)
      lue.parties[lue.nbParties++] = Partie{&piece, debut, p, p, false, false};
  }
  if (p != texte.size()) return lecture;
  // Set before the calendar check, so 31 February 2004 is plausible yet not valide.
  lecture.plausible = an >= 1900 && an <= 2100;
  if (!DateValide(an, mois, jour)) return lecture;
  lecture.etat = LectureDate::Etat::valide;
  lecture.jours = EncoderDate(static_cast<int>(an), static_cast<unsigned>(mois), static_cast<unsigned>(jour));
  return lecture;
}

// Alternates between text copied from the string and parts written anew. With 31-JAN-04 moved by
// one day, 01, FEB and 04 are written and both dashes are copied. The source text must not be a
// view of the output string, which is cleared first.
bool ModeleDate::Ecrire(std::string_view texte, const DateLue& lue, Jours date, std::string& nouveau) const {
  const std::chrono::year_month_day civil = VersJourCivil(date);
  const auto an = static_cast<unsigned>(static_cast<int>(civil.year()));
  const auto mois = static_cast<unsigned>(civil.month());
  const auto jour = static_cast<unsigned>(civil.day());
  nouveau.clear();
  std::size_t p = 0;
  for (int k = 0; k < lue.nbParties; ++k) {
    const Partie& partie = lue.parties[k];
    nouveau.append(texte.substr(p, partie.debut - p));
    p = partie.fin;
    // Un nombre garde au moins la largeur lue.
    const std::size_t largeurLue = partie.fin - partie.debut;
    switch (partie.piece->element) {
      case Element::jour:
        AjouterNombre(nouveau, jour, largeurLue);
        break;
      case Element::mois:
        AjouterNombre(nouveau, mois, largeurLue);
        break;
      case Element::nomMois: {
        const std::string_view nom =
            partie.nomComplet ? nomsMois[mois - 1] : nomsMois[mois - 1].substr(0, largeurAbregee);
        AjouterNom(nouveau, nom, texte.substr(partie.debut, partie.finNom - partie.debut));
        // The part read ends after its padding, so the old spaces are dropped and recounted: JUNE
        // gets five where MAY had six.
        if (partie.rembourre) nouveau.append(largeurNomMois - nom.size(), ' ');
        break;
      }
      case Element::an:
        AjouterNombre(nouveau, an, largeurLue);
        break;
      case Element::anRR:
        // Hors de la fenêtre, deux chiffres diraient une autre année : RR lit aussi l'année entière.
        if (largeurLue <= 2 && an >= debutFenetreRR && an < debutFenetreRR + 100)
          AjouterNombre(nouveau, an % 100, 2);
        else
          AjouterNombre(nouveau, an, largeurLue > 2 ? largeurLue : 4);
        break;
      case Element::anYY:
        // Two digits read as 20xx cannot express another century, so 2099 plus one year fails
        // here. The output is then only partly written, and Decaler reports the date as invalide.
        if (an < 2000 || an > 2099) return false;
        AjouterNombre(nouveau, an % 100, 2);
        break;
      default:
        break;
    }
  }
  nouveau.append(texte.substr(p));
  return true;
}

LectureDate ModeleDate::Decaler(std::string_view texte, std::string& nouveau) const {
  DateLue lue;
  LectureDate lecture = Lire(texte, lue);
  // An unreadable date or a zero shift returns before the output string is touched.
  if (lecture.etat != LectureDate::Etat::valide || reglages_.Decalage() == 0) return lecture;
  const std::optional<Jours> decalee = DateDecalee(reglages_, lecture.jours);
  // Ecrire runs only if a shifted date exists. Both failures give invalide, but only a missing
  // date sets horsCalendrier.
  if (!decalee || !Ecrire(texte, lue, *decalee, nouveau)) {
    lecture.etat = LectureDate::Etat::invalide;
    if (!decalee) lecture.echec = LectureDate::Echec::horsCalendrier;
    lecture.jours = 0;
    return lecture;
  }
  // The day count returned on success is still that of the date read, not of the shifted one.
  lecture.change = nouveau != texte;
  return lecture;
}

}  // namespace morvelle
