#include "cli/failure.h"

#include "arith/errors.h"

#include <cerrno>
#include <cstring>

namespace xadrelo::cli {

std::string systemFault(int error)
{
    switch (error) {
    case ENOENT:
        return "arquivo ou diretório inexistente";
    case EACCES:
    case EPERM:
        return "permissão negada";
    case EISDIR:
        return "é um diretório";
    case ENOTDIR:
        return "um componente do caminho não é um diretório";
    case ENOSPC:
        return "não há espaço no dispositivo";
    case EBADF:
        return "descritor de arquivo inválido (fechado?)";
    case EIO:
        return "erro de entrada e saída";
    case EPIPE:
        return "a outra ponta do pipe foi fechada";
    case EFBIG:
        return "arquivo grande demais";
    case ENAMETOOLONG:
        return "nome de arquivo longo demais";
    case ELOOP:
        return "links simbólicos demais";
    case EMFILE:
    case ENFILE:
        return "arquivos abertos demais";
    case ENOMEM:
        return "memória insuficiente";
    default:
        return std::string(std::strerror(error)) + " (errno " + std::to_string(error) + ")";
    }
}

namespace {

void report(std::FILE *err, const char *program, const std::string &message)
{
    // Written as bytes: a message may quote a text holding a NUL.
    const std::string line = std::string(program) + ": " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), err);
    std::fflush(err);
}

} // namespace

int runGuarded(const char *program, const std::function<int()> &body, std::FILE *err)
{
    try {
        return body();
    } catch (const QuietFailure &) {
    } catch (const CalculationError &e) {
        report(err, program, e.message());
    } catch (const ProgramError &e) {
        report(err, program, e.what());
    } catch (const std::exception &e) {
        report(err, program, std::string("erro interno: ") + e.what());
        return kInternalErrorStatus;
    } catch (...) {
        report(err, program, "erro interno: exceção desconhecida");
        return kInternalErrorStatus;
    }
    return 1;
}

} // namespace xadrelo::cli
