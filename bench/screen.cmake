# screen_bench: the screen reader's search passes and play-screen reading.
kivro_add_bench(screen_bench SOURCES screen_bench.cpp
                LIBS kivro_screen kivro_platform kivro_sim)
target_compile_definitions(screen_bench PRIVATE
  KIVRO_GAME_TEMPLATES_DIR="${KIVRO_GAME_TEMPLATES_DIR}")
