#include "help_text.h"

namespace zelk::cli {

QString HelpText::summary() {
    return QStringLiteral("encontra dispositivos Zelk na rede e verifica os dispositivos salvos");
}

QString HelpText::usage() {
    return QStringLiteral(
        "Uso: zelk-discovery <comando> [opções]\n"
        "\n"
        "Encontra dispositivos Zelk na rede local e verifica os dispositivos salvos em\n"
        "\"Meus Dispositivos\", sem abrir a janela do Zelk Device Discovery.\n"
        "\n"
        "Comandos:\n"
        "  scan [--timeout S] [--format table|json|csv]\n"
        "      Envia a sonda de descoberta por broadcast UDP na porta 30303 e lista os\n"
        "      dispositivos que responderem até S segundos depois (padrão: 3), com os\n"
        "      avisos de MAC zerado e de IP duplicado.\n"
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
        "  -h, --help         mostra esta ajuda\n"
        "  --version          mostra a versão\n"
        "\n"
        "Estado de saída:\n"
        "  0  scan: dispositivos encontrados; check: todos Online; targets: escrito\n"
        "  1  scan: nenhum dispositivo respondeu; check: algum dispositivo Offline\n"
        "  2  erro: linha de comando inválida, porta UDP 30303 ocupada, nenhuma\n"
        "     interface de rede, arquivo ilegível\n"
        "\n"
        "Arquivos:\n"
        "  ~/.config/Zelk/ZelkDeviceDiscovery.json\n"
        "      as preferências do programa, com os dispositivos salvos (em\n"
        "      $XDG_CONFIG_HOME/Zelk/ quando definido); são só lidas, nunca escritas.\n");
}

} // namespace zelk::cli
