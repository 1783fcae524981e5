/*
 * Turns a SearchProblem into Portuguese text for the user: message() says what happened, hint()
 * what to do next, and sharedPort() builds a warning that names the other receivers. Program names
 * and system error texts go through one_line_text::visible() before they are put into a sentence.
 */
#include "core/discovery/search_problem.h"

#include "core/domain/entities/one_line_text.h"

namespace zelk {

namespace {

QString withDetail(const QString &text, const QString &detail) {
    return detail.isEmpty() ? text
                            : text + QStringLiteral(" (") + one_line_text::visible(detail) + u')';
}

} // namespace

QString search_problem_text::sharedPort(const QStringList &receivers) {
    QStringList shown;
    for (const QString &receiver : receivers)
        shown.append(one_line_text::visible(receiver));
    // Two receivers "a" and "b" fill %1 with "a, b". An empty list would leave nothing after the
    // colon, so callers need at least one name.
    return QStringLiteral("Outro programa também recebe na porta 30303: %1; respostas podem ir "
                          "para ele")
        .arg(shown.join(QStringLiteral(", ")));
}

QString search_problem_text::message(SearchProblem problem, const QString &detail) {
    // Without a default label the compiler can warn when a new enumerator has no case; the return
    // after the switch covers a value outside the enum.
    switch (problem) {
    case SearchProblem::None:
        return {};
    case SearchProblem::NoAnswer:
        return QStringLiteral("Nenhum dispositivo respondeu à busca");
    case SearchProblem::SharedPort:
        // Here the detail is a whole sentence, such as the one from sharedPort(), whose names have
        // already been through visible(); it is appended as it stands, without parentheses.
        return QStringLiteral("Nenhuma resposta chegou. ") + detail;
    case SearchProblem::PortInUse:
        return detail.isEmpty() ? QStringLiteral("A porta UDP 30303 está em uso por outro programa")
                                : QStringLiteral("A porta UDP 30303 está em uso por ") +
                                      one_line_text::visible(detail);
    case SearchProblem::BindFailed:
        return withDetail(QStringLiteral("Não foi possível abrir a porta UDP 30303"), detail);
    case SearchProblem::NoBroadcastInterface:
        return QStringLiteral("Nenhuma interface de rede ativa pode enviar broadcast");
    case SearchProblem::SendsFailed:
        return withDetail(QStringLiteral("O sistema recusou o envio de todas as buscas"), detail);
    }
    return {};
}

// The port number is written out in these texts and in those above, so a change of
// DeviceRepositoryImpl::probePort must be repeated in each of them.
QString search_problem_text::hint(SearchProblem problem) {
    switch (problem) {
    case SearchProblem::None:
        return {};
    case SearchProblem::NoAnswer:
        return QStringLiteral("Verifique se os dispositivos estão ligados e na mesma rede, e se "
                              "um firewall não bloqueia a porta UDP 30303.");
    case SearchProblem::SharedPort:
        return QStringLiteral("Feche o outro programa e clique em \"Procurar Dispositivos\" de "
                              "novo.");
    case SearchProblem::PortInUse:
        return QStringLiteral("Feche o programa que usa a porta e clique em \"Procurar "
                              "Dispositivos\" de novo.");
    case SearchProblem::BindFailed:
        return QStringLiteral("Verifique as permissões de rede do computador e clique em "
                              "\"Procurar Dispositivos\" de novo.");
    case SearchProblem::NoBroadcastInterface:
        return QStringLiteral("Conecte o computador à rede dos dispositivos (cabo ou Wi-Fi) e "
                              "procure de novo.");
    case SearchProblem::SendsFailed:
        return QStringLiteral("Verifique o firewall e as rotas do computador: o envio UDP para "
                              "a porta 30303 precisa ser permitido.");
    }
    return {};
}

} // namespace zelk
