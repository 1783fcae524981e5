/*
 * Holds the Portuguese texts that describe the tool to its user: a one-line summary and the usage
 * page. Both are fixed literals that read nothing from the rest of the program, so they have to be
 * kept in step with the parser by hand.
 */
#include "help_text.h"

namespace zelk::cli {

// A fragment without a capital letter or a full stop, so it can follow a name or a colon; it
// carries no line break of its own.
QString HelpText::summary() {
    return QStringLiteral("encontra dispositivos Zelk na rede e verifica os dispositivos salvos");
}

// Several values here repeat constants kept elsewhere: the default wait of 3 seconds is
// defaultScanTimeout (3000 ms), and the exit codes 0, 1 and 2 are the values of ExitStatus.
// Changing one of those does not change this text, so edit both together.
QString HelpText::usage() {
    // The adjacent literals join into a single string at compile time, so each piece needs its own
    // "\n"; without it two lines of the page would run together. The lines are wrapped by hand to
    // fit a terminal of 80 columns, with descriptions indented by spaces. The last piece ends in a
    // line break too, so the page can be printed as it is.
    return QStringLiteral(
        "Uso: zelk-discovery <comando> [opções]\n"
        "\n"
        "Encontra dispositivos Zelk na rede local e verifica os dispositivos salvos em\n"
        "\"Meus Dispositivos\", sem abrir a janela do Zelk Device Discovery.\n"
        "\n"
        "Comandos:\n"
        "  scan [--timeout S] [--interface IF] [--subnet CIDR]\n"
        "       [--format table|json|csv]\n"
        "      Envia a sonda de descoberta por broadcast UDP na porta 30303, por todas\n"
        "      as interfaces de rede que podem enviar broadcast, e lista os dispositivos\n"
        "      que responderem até S segundos depois (padrão: 3), com a interface pela\n"
        "      qual cada resposta chegou e os avisos de MAC zerado, de IP duplicado e\n"
        "      de dispositivo fora da sub-rede dessa interface.\n"
        "      --interface IF: envia só pela interface IF (como eth0) e só aceita as\n"
        "      respostas que chegarem por ela.\n"
        "      --subnet CIDR: também envia a sonda, uma a uma, a cada endereço de uma\n"
        "      rede atrás de um roteador (como 192.168.20.0/24; no máximo /20, até\n"
        "      2.000 por segundo) e junta as respostas às do broadcast.\n"
        "\n"
        "  check [ARQUIVO] [--format table|json|prometheus]\n"
        "      Testa uma vez, todos ao mesmo tempo, a conexão TCP com a porta web de\n"
        "      cada dispositivo salvo e mostra o estado (Online ou Offline) e o tempo\n"
        "      de conexão. Sem ARQUIVO, lê os dispositivos salvos do programa; com\n"
        "      ARQUIVO, os de um backup JSON exportado pelo programa. O formato\n"
        "      \"prometheus\" escreve o formato de texto do Prometheus, pronto para o\n"
        "      coletor textfile do node exporter.\n"
        "\n"
        "  targets [ARQUIVO]\n"
        "      Escreve os dispositivos salvos (ou os do backup ARQUIVO) como JSON de\n"
        "      descoberta de alvos por arquivo do Prometheus (file_sd_configs), para\n"
        "      que o Prometheus vigie cada um com o módulo TCP do blackbox exporter.\n"
        "\n"
        "Opções:\n"
        "  --format FORMATO   formato da saída: table (padrão), json, csv ou prometheus\n"
        "  --timeout S        scan: segundos de espera pelas respostas (padrão: 3)\n"
        "  --interface IF     scan: só a interface de rede IF\n"
        "  --subnet CIDR      scan: também a rede roteada CIDR, endereço por endereço\n"
        "  -h, --help         mostra esta ajuda\n"
        "  --version          mostra a versão\n"
        "\n"
        "Estado de saída:\n"
        "  0  scan: dispositivos encontrados; check: todos Online; targets: escrito\n"
        "  1  scan: nenhum dispositivo respondeu; check: algum dispositivo Offline\n"
        "  2  erro: linha de comando inválida, porta UDP 30303 ocupada, nenhuma\n"
        "     interface de rede (ou a interface IF não existe ou não pode enviar\n"
        "     broadcast), envio recusado pelo sistema, arquivo ilegível\n"
        "\n"
        "Arquivos:\n"
        "  ~/.config/Zelk/ZelkDeviceDiscovery.json\n"
        "      as preferências do programa, com os dispositivos salvos (em\n"
        "      $XDG_CONFIG_HOME/Zelk/ quando definido); são só lidas, nunca escritas.\n");
}

} // namespace zelk::cli
