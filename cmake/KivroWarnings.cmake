# Compiler settings every target of the project shares.
add_library(kivro_options INTERFACE)
target_compile_options(kivro_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Werror)
target_include_directories(kivro_options INTERFACE ${PROJECT_SOURCE_DIR}/src)

if(WIN32)
  # One self-contained exe: no mingw runtime DLLs next to it, under Wine or on a user's machine.
  target_link_options(kivro_options INTERFACE -static -static-libgcc -static-libstdc++)
  target_compile_definitions(kivro_options INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX
                                                     _WIN32_WINNT=0x0601)
endif()

if(KIVRO_SANITIZE STREQUAL "address")
  target_compile_options(kivro_options INTERFACE -fsanitize=address,undefined
                                                 -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(kivro_options INTERFACE -fsanitize=address,undefined)
elseif(KIVRO_SANITIZE STREQUAL "thread")
  target_compile_options(kivro_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(kivro_options INTERFACE -fsanitize=thread)
elseif(NOT KIVRO_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KIVRO_SANITIZE must be '', 'address' or 'thread'")
endif()
