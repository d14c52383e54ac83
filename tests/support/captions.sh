# Sourced by the shell tests: the eight captions as a reader sees them,
# typed independently of the catalogue and the window description; entry n's
# file is "${names[n - 1]}.doc".
# shellcheck disable=SC2034
names=(
  "НСФО 2013 года"
  "Переоц ОС самостоятельно"
  "Письмо МФ РК об Р-1"
  "Положение о счетной комиссии"
  "Приложение 2"
  "Приложение 3"
  "Текст УП"
  "Типовой план счетов"
)
