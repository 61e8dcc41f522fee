      SUBROUTINE MOVE(A, B)
C     copy one into the other
      B = A
      END
      INTEGER FUNCTION TWICE(N)
      TWICE = 2*N
      END
