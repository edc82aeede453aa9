// Aides des tests des fichiers : lecture et écriture complètes, octets sans motif, fichiers
// compressés faits et relus par zlib et libzstd eux-mêmes, échecs vus par leur message.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"

namespace morvelle::test {

// Message complet (avec son point) de l'ErreurFichier levée par `action`, ou « aucune erreur ».
template <typename Action>
std::string MessageEchec(Action action) {
  try {
    action();
  } catch (const ErreurFichier& e) {
    return e.what();
  }
  return "aucune erreur";
}

// Fin de nom comparée sans la casse ASCII, comme le format des scripts est reconnu.
inline bool FinitPar(std::string_view nom, std::string_view fin) {
  if (nom.size() < fin.size()) return false;
  for (std::size_t i = 0; i < fin.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(nom[nom.size() - fin.size() + i])) !=
        std::tolower(static_cast<unsigned char>(fin[i])))
      return false;
  return true;
}

// Octets pseudo-aléatoires, toujours les mêmes pour une graine : ils ne se compressent pas.
inline std::string Vrac(std::size_t n, unsigned graine = 1) {
  std::mt19937_64 alea(graine);
  std::string octets(n, '\0');
  for (std::size_t i = 0; i < n; i += 8) {
    const std::uint64_t v = alea();
    for (std::size_t k = 0; k < 8 && i + k < n; ++k) octets[i + k] = static_cast<char>(v >> (8 * k));
  }
  return octets;
}

// Tout le texte d'une source ouverte, lu par blocs de `bloc` octets.
inline std::string LireTout(SourceScript& source, std::size_t bloc = 1 << 20) {
  std::string texte;
  std::vector<char> tampon(bloc);
  while (std::size_t n = source.Lire(tampon.data(), tampon.size())) texte.append(tampon.data(), n);
  return texte;
}

inline std::string LireScript(const std::filesystem::path& chemin, std::size_t bloc = 1 << 20) {
  SourceScript source(chemin);
  source.Ouvrir();
  return LireTout(source, bloc);
}

// Écrit `blocs` l'un après l'autre puis valide.
inline void EcrireScript(const std::filesystem::path& cible, const std::vector<std::string>& blocs) {
  SortieScript sortie(cible);
  sortie.Ouvrir();
  for (const std::string& b : blocs) sortie.Ecrire(b.data(), b.size());
  sortie.Valider();
}

inline std::string CompresserGzip(std::string_view texte) {
  z_stream flux{};
  if (deflateInit2(&flux, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  std::string sortie(deflateBound(&flux, texte.size()), '\0');
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texte.data()));
  flux.avail_in = static_cast<uInt>(texte.size());
  flux.next_out = reinterpret_cast<Bytef*>(sortie.data());
  flux.avail_out = static_cast<uInt>(sortie.size());
  if (deflate(&flux, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  sortie.resize(flux.total_out);
  deflateEnd(&flux);
  return sortie;
}

// Trame avec somme de contrôle, comme l'outil zstd les écrit.
inline std::string CompresserZstd(std::string_view texte) {
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, 3);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
  std::string sortie(ZSTD_compressBound(texte.size()), '\0');
  std::size_t n = ZSTD_compress2(cctx, sortie.data(), sortie.size(), texte.data(), texte.size());
  ZSTD_freeCCtx(cctx);
  if (ZSTD_isError(n)) throw std::runtime_error("zstd");
  sortie.resize(n);
  return sortie;
}

// gzread lit les membres mis bout à bout, indépendamment du code essayé.
inline std::string DecompresserGzip(const std::filesystem::path& chemin) {
  gzFile f = gzopen(chemin.c_str(), "rb");
  if (f == nullptr) throw std::runtime_error("gzopen");
  std::string texte;
  char tampon[65536];
  int n;
  while ((n = gzread(f, tampon, sizeof tampon)) > 0) texte.append(tampon, static_cast<std::size_t>(n));
  const bool ok = n == 0;
  gzclose(f);
  if (!ok) throw std::runtime_error("gzread");
  return texte;
}

inline std::string DecompresserZstd(std::string_view octets) {
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  std::string texte;
  std::vector<char> tampon(ZSTD_DStreamOutSize());
  ZSTD_inBuffer in{octets.data(), octets.size(), 0};
  std::size_t resultat = 1;
  while (in.pos < in.size || resultat != 0) {
    ZSTD_outBuffer out{tampon.data(), tampon.size(), 0};
    resultat = ZSTD_decompressStream(dctx, &out, &in);
    if (ZSTD_isError(resultat) || (out.pos == 0 && in.pos == in.size && resultat != 0)) {
      ZSTD_freeDCtx(dctx);
      throw std::runtime_error("zstd illisible");
    }
    texte.append(tampon.data(), out.pos);
  }
  ZSTD_freeDCtx(dctx);
  return texte;
}

// Lance `action` dans un processus fils privé des droits de root (il devient « nobody ») : un
// refus d'accès se vérifie aussi quand les tests tournent en root. Donne le message de
// MessageEchec, vu par le fils.
template <typename Action>
std::string MessageSansPrivileges(Action action) {
  int tube[2];
  if (pipe2(tube, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
  std::fflush(nullptr);
  const pid_t fils = fork();
  if (fils < 0) throw std::runtime_error("fork");
  if (fils == 0) {
    close(tube[0]);
    const uid_t personne = 65534;
    std::string message;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(personne, personne, personne) != 0 ||
                           setresuid(personne, personne, personne) != 0))
      message = "droits de root gardés";
    else
      try {
        message = MessageEchec(action);
      } catch (const std::exception& e) {
        message = std::string("exception : ") + e.what();
      }
    (void)!write(tube[1], message.data(), message.size());
    _exit(0);
  }
  close(tube[1]);
  std::string message;
  char tampon[512];
  ssize_t n;
  while ((n = read(tube[0], tampon, sizeof tampon)) > 0) message.append(tampon, static_cast<std::size_t>(n));
  close(tube[0]);
  int statut = 0;
  waitpid(fils, &statut, 0);
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return "fils en échec";
  return message;
}

}  // namespace morvelle::test
