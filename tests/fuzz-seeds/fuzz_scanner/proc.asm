; entry point
main_loop PROC near
  mov ax, 1 ; 'quote
main_loop ENDP
