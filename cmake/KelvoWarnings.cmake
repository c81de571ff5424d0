# Warnings every target of ours builds with; KELVO_WERROR makes them errors.
function(kelvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion $<$<BOOL:${KELVO_WERROR}>:-Werror>)
endfunction()
