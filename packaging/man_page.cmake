# Writes the manual page of zelk-discovery from its own --help, so that the two never differ.
# cmake -DTOOL=<zelk-discovery> -DVERSION=<x.y.z> -DDATE=<yyyy-mm-dd> -DOUTPUT=<file.1> -P man_page.cmake
execute_process(COMMAND "${TOOL}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status
                ENCODING UTF-8)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} --help failed: ${status}")
endif()

# roff: a backslash is written "\e"; a line that starts with "." or "'" would be a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
# The usage line becomes the synopsis; the rest is kept as it is laid out.
string(REGEX REPLACE "^Uso: ([^\n]*)\n\n" "" body "${help}")
string(REGEX MATCH "^Uso: ([^\n]*)" usage "${help}")
set(synopsis "${CMAKE_MATCH_1}")
string(REPLACE "-" "\\-" synopsis "${synopsis}")

file(WRITE "${OUTPUT}" ".\\\" Made from zelk-discovery --help at build time.
.TH ZELK-DISCOVERY 1 \"${DATE}\" \"zelk-discovery ${VERSION}\" \"Comandos do usuário\"
.SH NOME
zelk-discovery \\- encontra dispositivos Zelk na rede e verifica os dispositivos salvos
.SH SINOPSE
.B ${synopsis}
.SH DESCRIÇÃO
.nf
${body}.fi
.SH VEJA TAMBÉM
.BR Zelk_Device_Discovery (1),
.BR prometheus (1),
.BR prometheus\\-blackbox\\-exporter (1)
")
